#pragma once
// The screen as Windows reports it.

#include "platform/geometry.hpp"

namespace platform::win32 {

// Marks the process as DPI aware (per monitor, where the system knows that), so that sizes and
// positions that the system reports are physical pixels rather than ones scaled to 96 DPI. The
// window shell does this once at start, before any window exists.
void make_process_dpi_aware();

// The primary screen (GetSystemMetrics with SM_CXSCREEN and SM_CYSCREEN); 0 for a metric the
// system cannot supply.
PhysicalSize primary_screen_size();

}  // namespace platform::win32
