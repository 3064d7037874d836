#pragma once
// What a backend (the real desktop one, or the in-memory one that tests run on) provides to the
// platform core. Unless said otherwise, a method is called on the event-loop thread only; the
// core has already checked labels (valid, taken, known) before it calls.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/global_shortcut.hpp"
#include "platform/input.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"

namespace platform {

namespace detail {
struct AppState;
}

// Parts of a backend that the framework services and some plug-ins use; each is declared in a
// header of its own. A backend without one answers null and the operations that need it are
// refused with a clear text.
class WindowControls;  // core/window_controls.hpp: the window service's operations
class Dialogs;         // platform/dialogs.hpp: file and message dialogs
class Clipboard;       // platform/clipboard.hpp: the system clipboard
class TrayMenus;       // core/tray_menus.hpp: tray icons and menus

// An event on its way to the pages.
struct EventDelivery {
    std::string event;
    Json payload;
    std::optional<std::string> target;  // none: every window and web view
};

class Backend {
public:
    virtual ~Backend() = default;

    // --- the event loop ---
    // Called once on the thread that will run the loop, before anything else.
    virtual Status start(detail::AppState& app) = 0;
    // Queues a task for the loop; any thread.
    virtual void post(std::function<void()> task) = 0;
    virtual bool on_loop_thread() const = 0;
    // Serves the loop until quit; gives the exit code.
    virtual int run_loop() = 0;
    // Ends the loop with this exit code; any thread.
    virtual void quit(int code) = 0;

    // --- windows ---
    virtual bool window_exists(const std::string& label) const = 0;
    virtual Status create_window(const WindowOptions& options) = 0;
    virtual Status show_window(const std::string& label) = 0;
    virtual Status focus_window(const std::string& label) = 0;
    virtual Status set_window_decorations(const std::string& label, bool decorations) = 0;
    virtual Status set_window_title(const std::string& label, const std::string& title) = 0;
    virtual Status set_window_position(const std::string& label, LogicalPosition position) = 0;
    virtual Result<double> window_scale_factor(const std::string& label) = 0;

    // --- web views ---
    virtual bool webview_exists(const std::string& label) const = 0;
    virtual Status add_child_webview(const std::string& window_label, const ChildWebviewOptions& options) = 0;
    virtual Status set_webview_size(const std::string& label, LogicalSize size) = 0;
    virtual Result<std::string> webview_url(const std::string& label) = 0;
    virtual Status navigate_webview(const std::string& label, const std::string& url) = 0;
    virtual Status eval_in_webview(const std::string& label, const std::string& script) = 0;
    virtual Result<bool> devtools_open(const std::string& label) = 0;
    virtual Status show_devtools(const std::string& label) = 0;
    virtual Status hide_devtools(const std::string& label) = 0;

    // --- events to pages ---
    // Any thread: the event reaches the pages after every event sent before it. A backend may
    // carry several events to a page at once; each listener still hears each event on its own.
    virtual void send_event(EventDelivery delivery) {
        if (on_loop_thread()) {
            deliver_event(delivery);
            return;
        }
        post([this, delivery = std::move(delivery)] { deliver_event(delivery); });
    }
    // Any thread: the events, oldest first, as if each were sent on its own; a backend may take
    // them in one step. Leaves `deliveries` empty (its room is the caller's to reuse).
    virtual void send_events(std::vector<EventDelivery>& deliveries) {
        for (auto& delivery : deliveries) send_event(std::move(delivery));
        deliveries.clear();
    }
    // Hands one event to the pages' listeners now.
    virtual void deliver_event(const EventDelivery& delivery) = 0;

    // --- the system ---
    // Any thread.
    virtual PhysicalSize primary_screen_size() = 0;
    // On the input listener's thread.
    virtual Status install_input_hook(InputHook hook) = 0;
    virtual void wait_for_input(const std::function<void(const InputEvent&)>& deliver) = 0;
    // The same, handing on the events that came together in one call, oldest first.
    virtual void wait_for_input_batches(const std::function<void(std::span<const InputEvent>)>& deliver) {
        wait_for_input([&deliver](const InputEvent& event) { deliver(std::span<const InputEvent>(&event, 1)); });
    }
    // System-wide key grabs; their presses and releases come back through
    // detail::deliver_shortcut_event.
    virtual Status grab_shortcut(const Shortcut& shortcut) = 0;
    virtual Status ungrab_shortcut(const Shortcut& shortcut) = 0;

    // --- parts used by services and plug-ins (see the declarations above) ---
    virtual WindowControls* window_controls() { return nullptr; }
    virtual Dialogs* dialogs() { return nullptr; }
    virtual Clipboard* clipboard() { return nullptr; }
    virtual TrayMenus* tray_menus() { return nullptr; }
};

}  // namespace platform
