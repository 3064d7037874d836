#pragma once
// Xlib for this folder's sources. Include it after every platform header: Xlib defines Status
// (and other plain words) as macros, which are taken back here so platform::Status stays usable.

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#undef Status
