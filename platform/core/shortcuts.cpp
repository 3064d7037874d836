/*
 * Passes shortcut grabs to the app's backend and sends shortcut events to one replaceable sink
 * kept under a mutex.
 */
#include "core/app_state.hpp"

namespace platform {

Status grab_shortcut(const AppHandle& app, const Shortcut& shortcut) { return app.state().backend->grab_shortcut(shortcut); }

Status ungrab_shortcut(const AppHandle& app, const Shortcut& shortcut) {
    return app.state().backend->ungrab_shortcut(shortcut);
}

void set_shortcut_sink(const AppHandle& app, ShortcutSink sink) {
    auto& state = app.state();
    std::lock_guard lock(state.shortcut_mutex);
    state.shortcut_sink = std::move(sink);
}

}  // namespace platform

namespace platform::detail {

void deliver_shortcut_event(AppState& app, const Shortcut& shortcut, ShortcutState state) {
    ShortcutSink sink;
    {
        std::lock_guard lock(app.shortcut_mutex);
        // The sink is copied under the lock and called outside it, so a sink that installs a new
        // sink does not deadlock.
        sink = app.shortcut_sink;
    }
    if (sink) sink(shortcut, state);
}

}  // namespace platform::detail
