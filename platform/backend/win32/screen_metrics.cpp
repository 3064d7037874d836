#include "win32/screen_metrics.hpp"

#include <windows.h>

namespace platform::win32 {

void make_process_dpi_aware() {
    // Windows 10 1703 and later know per-monitor awareness (version 2); older ones only the
    // system-wide kind. A process already marked (by its manifest) keeps its mark.
    if (!::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) ::SetProcessDPIAware();
}

PhysicalSize primary_screen_size() {
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    return {static_cast<std::uint32_t>(width > 0 ? width : 0), static_cast<std::uint32_t>(height > 0 ? height : 0)};
}

}  // namespace platform::win32
