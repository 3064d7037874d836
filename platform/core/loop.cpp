/*
 * Exposes the core's loop posting to code that holds only an application handle.
 */
#include "core/loop.hpp"

namespace platform {

// Runs the task at once on the loop thread, else queues it.
void run_on_loop(const AppHandle& app, std::function<void()> task) { detail::post_to_loop(app.state(), std::move(task)); }

}  // namespace platform
