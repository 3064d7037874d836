#pragma once
// What the window and web-view services need from a backend beyond the operations of
// core/backend.hpp: the state of a window as a page asks for it, the changes a page's window
// controls and drag strip make, the screens, and where the web views sit. Every method is called
// on the event-loop thread, for a window or web view whose label the service has already found.
// Sizes and positions are physical pixels unless a name says logical.

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/result.hpp"

namespace platform {

// One window as the system sees it now.
struct WindowState {
    std::string title;
    bool visible = false;    // shown (a minimized window still counts as shown)
    bool focused = false;    // holds the keyboard focus
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    bool decorated = true;   // the system draws a title bar and frame
    bool resizable = true;
    bool closable = true;
    bool minimizable = true;
    bool maximizable = true;
    bool enabled = true;     // takes input
    bool always_on_top = false;
    PhysicalPosition inner_position;  // the top-left corner of the client area on the screen
    PhysicalPosition outer_position;  // the top-left corner of the frame
    PhysicalSize inner_size;
    PhysicalSize outer_size;
};

// One screen of the desktop.
struct MonitorInfo {
    std::string name;
    PhysicalPosition position;
    PhysicalSize size;
    double scale_factor = 1;
    bool primary = false;
};

// Where a web view sits in its window.
struct WebviewPlacement {
    std::string label;
    std::string window_label;
    PhysicalPosition position;  // relative to the window's client area
    PhysicalSize size;
};

class WindowControls {
public:
    virtual ~WindowControls() = default;

    // --- what there is ---
    virtual std::vector<std::string> window_labels() = 0;
    virtual std::vector<WebviewPlacement> webviews() = 0;
    virtual WindowState window_state(const std::string& label) = 0;
    // "light" or "dark": the look the desktop asks applications for.
    virtual std::string theme() = 0;
    // Every screen; exactly one is the primary one when there is any.
    virtual std::vector<MonitorInfo> monitors() = 0;
    // The screen that holds most of the window, or none when the system cannot tell.
    virtual std::optional<MonitorInfo> current_monitor(const std::string& label) = 0;
    // The pointer on the screen.
    virtual Result<PhysicalPosition> cursor_position() = 0;

    // --- changes (showing, focusing, moving, the title and the decorations are Backend
    // operations) ---
    virtual Status hide(const std::string& label) = 0;
    // Ends the window with its web views; its watchers get the destroyed event, and the program
    // ends when no window is left. The destruction may complete after the call has returned.
    virtual Status close(const std::string& label) = 0;
    // Puts the window in the middle of the screen that holds it.
    virtual Status center(const std::string& label) = 0;
    virtual Status set_always_on_top(const std::string& label, bool on_top) = 0;
    virtual Status set_maximized(const std::string& label, bool maximized) = 0;
    virtual Status set_minimized(const std::string& label, bool minimized) = 0;
    // Lets the user move the window with the pointer, as a press on a title bar does.
    virtual Status start_dragging(const std::string& label) = 0;
    // Sets the client area's size.
    virtual Status resize(const std::string& label, LogicalSize size) = 0;
};

}  // namespace platform
