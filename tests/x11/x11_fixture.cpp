#include "x11_fixture.hpp"

#include <X11/Xlib.h>

#include "x11/primary_monitor.hpp"

namespace x11_test {

platform::PhysicalSize primary_screen_size_x11(const std::string& display_name) {
    Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
    if (!display) return {};
    platform::x11::MonitorRect rect = platform::x11::primary_monitor(display);
    XCloseDisplay(display);
    return {rect.width, rect.height};
}

}  // namespace x11_test
