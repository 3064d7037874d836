/*
 * Runs the context factory on a pthread with a fixed large stack and stores its result or error in
 * a job record that the caller also holds. The job lives on the caller's stack, so the join keeps
 * the pointer valid while the thread writes to it.
 */
#include "start/context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>

#include "base/diagnostics.hpp"

namespace quenda {

namespace {

struct ThreadJob {
    const ContextFactory* factory;
    ContextThreadOutcome outcome;
};

// Exceptions are caught here because an exception that leaves a thread's start routine would
// terminate the process.
void* context_thread_main(void* argument) {
    auto& job = *static_cast<ThreadJob*>(argument);
    pthread_setname_np(pthread_self(), context_thread_name);
    try {
        auto built = (*job.factory)();
        if (built) job.outcome.context = std::move(*built);
        else job.outcome.error = built.error();
    } catch (const std::exception& error) {
        job.outcome.error = error.what();
    } catch (...) {
        job.outcome.error = "unknown exception";
    }
    if (!job.outcome.context) print_error_line("building the application context failed: " + job.outcome.error);
    return nullptr;
}

}  // namespace

ContextThreadOutcome build_context_on_thread(const ContextFactory& factory) {
    ThreadJob job{&factory, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int failed = pthread_attr_setstacksize(&attributes, context_thread_stack_size);
    pthread_t thread;
    if (!failed) failed = pthread_create(&thread, &attributes, context_thread_main, &job);
    pthread_attr_destroy(&attributes);
    // Neither the stack size could be set nor the thread created, so no factory ran; strerror
    // turns the returned code into text.
    if (failed) {
        ContextThreadOutcome outcome;
        outcome.thread_failed = true;
        outcome.error = std::strerror(failed);
        return outcome;
    }
    pthread_join(thread, nullptr);
    return std::move(job.outcome);
}

}  // namespace quenda
