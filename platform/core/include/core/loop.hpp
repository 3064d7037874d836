#pragma once
// Running work on the event-loop thread from the platform's own code, which holds the
// application state itself (platform/loop.hpp gives the same to everyone else).

#include <type_traits>
#include <utility>

#include "core/app_state.hpp"
#include "platform/loop.hpp"

namespace platform::detail {

template <class F>
void post_to_loop(AppState& app, F&& fn) {
    if (app.backend->on_loop_thread()) {
        fn();
        return;
    }
    app.backend->post(std::forward<F>(fn));
}

template <class F>
auto query_on_loop(AppState& app, F&& fn) -> std::invoke_result_t<F> {
    return query_through([&app](std::function<void()> task) { post_to_loop(app, std::move(task)); },
                         std::forward<F>(fn));
}

}  // namespace platform::detail
