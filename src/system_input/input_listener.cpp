#include "system_input/input_listener.hpp"

#include <cstdlib>
#include <cstring>

#include "base/diagnostics.hpp"
#include "platform/events.hpp"
#include "platform/utf8.hpp"

namespace quenda {

bool wants_mouse_hook(const char* keyboard_only) {
    if (!keyboard_only || !*keyboard_only) return true;
    // A value that is not valid text counts as unset.
    return !platform::is_valid_utf8(std::string_view(keyboard_only, std::strlen(keyboard_only)));
}

platform::Json mouse_move_payload(std::int32_t x, std::int32_t y) {
    // Doubles, so the pages see 512.0 rather than 512.
    return platform::Json::array({static_cast<double>(x), static_cast<double>(y)});
}

namespace {

void listen_for_input(const platform::AppHandle& app) {
    if (auto keyboard = platform::install_input_hook(app, platform::InputHook::keyboard); !keyboard) {
        print_error_line("Error: could not install the keyboard hook: " + keyboard.error());
        return;
    }
    if (wants_mouse_hook(std::getenv("KEYBOARD_ONLY"))) {
        if (auto mouse = platform::install_input_hook(app, platform::InputHook::mouse); !mouse) {
            print_error_line("Error: could not install the mouse hook: " + mouse.error());
            return;
        }
    }
    platform::wait_for_input(app);
}

}  // namespace

void on_input_event(const InputListenerState& state, const platform::InputEvent& event) {
    if (event.kind != platform::InputEvent::Kind::mouse_move) return;
    // This runs inside the desktop's input path: hand the event over and return. A failed emit
    // (the application shutting down) drops this one event and nothing more.
    (void)platform::emit_event_to(state.app, "main", "mouse_move", mouse_move_payload(event.x, event.y));
}

void run_input_listener(const AppHandleSlot& slot) {
    auto app = slot.get();
    if (!app) {
        print_error_line("Error: the input listener has no application to report to");
        return;
    }
    InputListenerState state{*app};
    platform::install_input_hooks(state.app, [state](const platform::InputEvent& event) { on_input_event(state, event); });
    listen_for_input(state.app);
    // No hook reports anything once the listener has ended; the callback (and the handle it
    // holds) goes with it.
    platform::install_input_hooks(state.app, nullptr);
}

}  // namespace quenda
