#pragma once
// Running work on the event-loop thread, where the windows, web views, dialogs and the
// clipboard live: at once when already there, posted otherwise. A query from another thread
// waits for the loop's answer; the loop thread never waits for another.

#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace platform {

// Runs the task on the event-loop thread: at once when called there, queued otherwise. A task
// queued after the loop has ended is dropped unrun.
void run_on_loop(const AppHandle& app, std::function<void()> task);

namespace detail {

// The waiting half of every query of the loop: `run` carries a task to the loop thread (at once
// when already there) and may drop it when the loop has ended; the answer is then `ended()`.
template <class Run, class F, class Ended>
auto query_through(Run&& run, F&& fn, Ended&& ended) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(fn));
    auto answer = task->get_future();
    // The loop holds the only reference: a loop that has ended drops the task, which breaks the
    // promise instead of leaving this thread waiting.
    run(std::function<void()>([task = std::move(task)] { (*task)(); }));
    try {
        return answer.get();
    } catch (const std::future_error&) {
        // The loop ended and dropped the task unrun.
        return ended();
    }
}

// The same for a query whose answer is a Result or a Status: a loop that has ended answers with
// the error "the event loop has ended".
template <class Run, class F>
auto query_through(Run&& run, F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    return query_through(std::forward<Run>(run), std::forward<F>(fn),
                         [] { return R(make_error("the event loop has ended")); });
}

}  // namespace detail

// Runs `fn` on the event-loop thread and gives its result (a Result or a Status), or the error
// "the event loop has ended" when the loop can no longer run it.
template <class F>
auto query_on_loop(const AppHandle& app, F&& fn) -> std::invoke_result_t<F> {
    return detail::query_through([&app](std::function<void()> task) { run_on_loop(app, std::move(task)); },
                                 std::forward<F>(fn));
}

}  // namespace platform
