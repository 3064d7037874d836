#pragma once
// Windows, found by label. Operations requested on the event-loop thread are carried out at
// once; from any other thread they are posted to the event loop in the order requested, and a
// query waits for the loop's answer. The failures of a posted operation are those known when
// it is posted (an unknown label, for example).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app.hpp"
#include "platform/geometry.hpp"
#include "platform/result.hpp"

namespace platform {

// Everything a window can be created with. The defaults are the framework's defaults.
struct WindowOptions {
    std::string label;
    std::string title;
    LogicalSize inner_size{800, 600};
    std::optional<LogicalSize> min_inner_size;
    std::optional<LogicalSize> max_inner_size;
    std::optional<LogicalPosition> position;  // none: the system places the window
    bool center = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool maximized = false;
    bool focused = true;
    bool visible = true;
    bool transparent = false;
    bool decorations = true;
    bool shadow = true;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool visible_on_all_workspaces = false;
    bool content_protected = false;
    bool skip_taskbar = false;

    // A window-filling web view with the window's label, showing a page of the application's
    // own origin (a path such as "index.html"). Without it the window starts empty and web views
    // are added as children.
    std::optional<std::string> page;
    bool file_drop = true;           // native file-drop handling of that web view
    bool zoom_hotkeys = false;
    std::optional<std::string> user_agent;
};

struct WindowHandle {
    AppHandle app;
    std::string label;
};

// Events of one window, delivered on the event-loop thread.
struct WindowResized { PhysicalSize size; };        // new inner size
struct WindowMoved { PhysicalPosition position; };
struct WindowCloseRequested {};
struct WindowDestroyed {};
struct WindowFocusChanged { bool focused = false; };
struct WindowScaleFactorChanged { double scale_factor = 1; PhysicalSize size; };
// Files and folders dropped from another program onto a web view of the window that handles
// native file drops; they are in the file scope by the time this is delivered.
struct WindowDragDrop {
    std::vector<std::filesystem::path> paths;
    PhysicalPosition position;  // in the window's inner area
};
struct WindowThemeChanged {};
using WindowEvent = std::variant<WindowResized, WindowMoved, WindowCloseRequested, WindowDestroyed,
                                 WindowFocusChanged, WindowScaleFactorChanged, WindowDragDrop,
                                 WindowThemeChanged>;
using WindowEventHandler = std::function<void(const WindowEvent&)>;

// The window with this label, or none.
std::optional<WindowHandle> find_window(const AppHandle& app, const std::string& label);

// Creates a window. Fails when the label is taken or holds a character other than letters,
// digits, "-", "/", ":" and "_".
Result<WindowHandle> build_window(const AppHandle& app, const WindowOptions& options);

Status show_window(const WindowHandle& window);
Status focus_window(const WindowHandle& window);
Status set_window_decorations(const WindowHandle& window, bool decorations);
Status set_window_title(const WindowHandle& window, const std::string& title);
Status set_window_position(const WindowHandle& window, LogicalPosition position);
// Physical pixels per logical pixel (a query).
Result<double> window_scale_factor(const WindowHandle& window);
// Installs a handler for every event of the window; it lives as long as the window.
Status watch_window_events(const WindowHandle& window, WindowEventHandler handler);

// True when the text is a label that windows and web views may carry.
bool is_valid_label(std::string_view label);

}  // namespace platform
