#pragma once
// Where the primary monitor sits on the X screen.

#include "x11/xlib_fwd.hpp"

namespace platform::x11 {

struct MonitorRect {
    int x = 0;  // top-left corner in root-window coordinates
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
};

// The monitor marked primary (XRandR 1.5 monitors, or the primary output's CRTC before 1.5);
// the whole screen when there is none or the server has no XRandR.
MonitorRect primary_monitor(Display* display);

}  // namespace platform::x11
