#pragma once
// A window manager on a session's display, for the tests that need what only one gives a window
// (focus between windows, always-on-top, maximize, minimize, dragging).

#include <string>
#include <vector>

#include "desktop_session.hpp"

namespace e2e {

// Whether a window manager has announced itself on the display.
bool window_manager_running(const std::string& display);

// Starts openbox on the session's display and waits until it runs; it ends with the X server.
bool start_openbox(const DesktopSession& session);

// Starts the compositing manager xcompmgr on the session's display (after a window manager) and
// waits until it has taken the screen's compositing selection; it ends with the X server. Windows
// with an alpha channel are then blended over what lies behind them, as on a usual desktop.
bool start_compositing_manager(const DesktopSession& session);

// The atoms of a window's property, by name (the states a window manager gives it in
// "_NET_WM_STATE": "_NET_WM_STATE_ABOVE", ...).
std::vector<std::string> atom_property(const std::string& display, unsigned long window, const char* property);

}  // namespace e2e
