#include "start/setup.hpp"

#include "base/diagnostics.hpp"
#include "platform/runtime.hpp"
#include "platform/window.hpp"
#include "devtools/devtools_shortcut.hpp"
#include "system_input/input_listener.hpp"

namespace quenda {

platform::Status setup_app(const platform::AppHandle& app, AppHandleSlot slot) {
    slot.fill(app);

    if (auto main = platform::find_window(app, "main")) {
        if (auto undecorated = platform::set_window_decorations(*main, false); !undecorated)
            print_error_line("could not turn off the decorations of window main: " + undecorated.error());
    }

    register_devtools_shortcut(app);

    // The listener waits for input for the life of the process: it gets a thread of its own
    // and nobody waits for it.
    platform::spawn_blocking_task([slot] { run_input_listener(slot); });
    return platform::Status::success();
}

platform::Status setup_app(const platform::AppHandle& app) { return setup_app(app, app_handle_slot()); }

}  // namespace quenda
