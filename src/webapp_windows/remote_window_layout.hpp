#pragma once
// Keeps the two web views of a webapp window fitted when the window is resized: the toolbar
// across the top, 40 logical pixels high, the content below it.

#include "platform/webview.hpp"
#include "platform/window.hpp"

namespace quenda {

// Height of the toolbar web view, logical pixels.
inline constexpr double toolbar_height = 40;

struct RemoteWindowLayout {
    platform::WebviewHandle toolbar;
    platform::WebviewHandle content;
    // Physical pixels per logical pixel, read once when the window was made: resizing then
    // costs no query to the window system.
    double scale_factor = 1;
};

// A resized event sets the toolbar to w x 40 and the content to w x (h - 40), w and h being the
// new inner size divided by the stored scale factor. Every other event is ignored; positions
// are never touched.
void layout_remote_window(const RemoteWindowLayout& layout, const platform::WindowEvent& event);

}  // namespace quenda
