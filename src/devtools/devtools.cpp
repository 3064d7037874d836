#include "devtools/devtools.hpp"

#include "base/diagnostics.hpp"
#include "platform/webview.hpp"

namespace quenda {

void toggle_main_devtools(const platform::AppHandle& app) {
    // Window "main" is shown by its own window-filling web view, which carries the same label.
    auto main = platform::find_webview(app, "main");
    if (!main) return;
    auto open = platform::query_devtools_open(*main);
    auto toggled = open.ok() && *open ? platform::hide_devtools(*main) : platform::show_devtools(*main);
    if (!toggled) print_error_line("could not toggle the developer tools of window main: " + toggled.error());
}

}  // namespace quenda
