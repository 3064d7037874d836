#include "core/app_state.hpp"

namespace platform::detail {

void deliver_shortcut_event(AppState& app, const Shortcut& shortcut, ShortcutState state) {
    std::function<void(const Shortcut&, ShortcutState)> sink;
    {
        std::lock_guard lock(app.shortcut_mutex);
        sink = app.shortcut_sink;
    }
    if (sink) sink(shortcut, state);
}

}  // namespace platform::detail
