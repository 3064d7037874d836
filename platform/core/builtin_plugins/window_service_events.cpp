// Window events reach the pages as events emitted to the window's label, so a page that listens
// with its own window as the target hears its window only (and a page that listens without a
// target hears every window). Names and payloads (physical pixels):
//   "window://moved"            {x, y}: the window's new position
//   "window://resized"          {width, height}: its new inner size
//   "window://focus"            null: it got the keyboard focus
//   "window://blur"             null: it lost the focus
//   "window://close-requested"  null: the user asked the system to close it
//   "window://destroyed"        null: it is gone, with its web views
//   "window://scale-change"     {scaleFactor, size: {width, height}}
//   "window://theme-changed"    "light" or "dark"

#include <type_traits>

#include "builtin_plugins/services_list.hpp"
#include "builtin_plugins/window_service_json.hpp"
#include "core/app_state.hpp"
#include "platform/events.hpp"

namespace platform::detail {

void announce_window_event(AppState& app, const std::string& window_label, const WindowEvent& event) {
    std::string name;
    Json payload = nullptr;
    std::visit(
        [&](const auto& happened) {
            using E = std::decay_t<decltype(happened)>;
            if constexpr (std::is_same_v<E, WindowMoved>) {
                name = "window://moved";
                payload = position_json(happened.position);
            } else if constexpr (std::is_same_v<E, WindowResized>) {
                name = "window://resized";
                payload = size_json(happened.size);
            } else if constexpr (std::is_same_v<E, WindowFocusChanged>) {
                name = happened.focused ? "window://focus" : "window://blur";
            } else if constexpr (std::is_same_v<E, WindowCloseRequested>) {
                name = "window://close-requested";
            } else if constexpr (std::is_same_v<E, WindowDestroyed>) {
                name = "window://destroyed";
            } else if constexpr (std::is_same_v<E, WindowScaleFactorChanged>) {
                name = "window://scale-change";
                payload = Json{{"scaleFactor", happened.scale_factor}, {"size", size_json(happened.size)}};
            } else if constexpr (std::is_same_v<E, WindowThemeChanged>) {
                WindowControls* controls = app.backend->window_controls();
                if (!controls) return;
                name = "window://theme-changed";
                payload = controls->theme();
            }
            // A file drop carries nothing a page could use here: the pages that take drops
            // handle them in the web view itself.
        },
        event);
    // Emitting only queues the delivery; it fails only for an application that has gone.
    if (!name.empty()) (void)emit_event_to(app.handle(), window_label, name, payload);
}

}  // namespace platform::detail
