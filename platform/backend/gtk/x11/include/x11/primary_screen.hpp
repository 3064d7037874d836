#pragma once
// The primary monitor of an X display.

#include <string>

#include "platform/geometry.hpp"

namespace platform::x11 {

// The primary monitor's size in physical pixels (XRandR); the whole screen when no monitor is
// marked primary; 0,0 when the display cannot be reached. Opens a short-lived connection of its
// own, so any thread may call it. `display_name` empty: the DISPLAY environment variable.
PhysicalSize primary_screen_size_x11(const std::string& display_name = {});

}  // namespace platform::x11
