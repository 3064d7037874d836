#include "webapp_windows/remote_window_layout.hpp"

#include "base/diagnostics.hpp"

namespace quenda {

void layout_remote_window(const RemoteWindowLayout& layout, const platform::WindowEvent& event) {
    const auto* resized = std::get_if<platform::WindowResized>(&event);
    if (!resized) return;
    double width = resized->size.width / layout.scale_factor;
    double height = resized->size.height / layout.scale_factor;
    // A failed change leaves that web view at its previous size; the window goes on.
    if (auto set = platform::set_webview_size(layout.toolbar, {width, toolbar_height}); !set)
        print_error_line("could not resize " + layout.toolbar.label + ": " + set.error());
    if (auto set = platform::set_webview_size(layout.content, {width, height - toolbar_height}); !set)
        print_error_line("could not resize " + layout.content.label + ": " + set.error());
}

}  // namespace quenda
