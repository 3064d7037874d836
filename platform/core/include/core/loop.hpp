#pragma once
// Running work on the event-loop thread: at once when already there, posted otherwise. A query
// from another thread waits for the loop's answer; the loop thread never waits for another.

#include <future>
#include <type_traits>

#include "platform/result.hpp"

#include "core/app_state.hpp"

namespace platform::detail {

template <class F>
auto query_on_loop(AppState& app, F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (app.backend->on_loop_thread()) return fn();
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(fn));
    auto answer = task->get_future();
    // The loop holds the only reference: a loop that has ended drops the task, which breaks the
    // promise instead of leaving this thread waiting.
    app.backend->post([task = std::move(task)] { (*task)(); });
    try {
        return answer.get();
    } catch (const std::future_error&) {
        // The loop ended and dropped the task unrun.
        return R(make_error("the event loop has ended"));
    }
}

template <class F>
void post_to_loop(AppState& app, F&& fn) {
    if (app.backend->on_loop_thread()) {
        fn();
        return;
    }
    app.backend->post(std::forward<F>(fn));
}

}  // namespace platform::detail
