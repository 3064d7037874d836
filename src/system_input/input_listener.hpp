#pragma once
// The global mouse tracker: watches the pointer of the whole desktop, whichever application has
// the focus, and reports every move to the pages as the event "mouse_move" (the edge revealer
// of the interface brings docked windows back when the pointer reaches a screen edge).

#include <cstdint>

#include "base/app_handle_slot.hpp"
#include "platform/input.hpp"
#include "platform/json.hpp"

namespace quenda {

// What on_input_event needs, made once by run_input_listener.
struct InputListenerState {
    platform::AppHandle app;
};

// Whether the mouse hook goes in, given the value of "KEYBOARD_ONLY" (null when unset): only a
// non-empty value that is valid UTF-8 leaves it out.
bool wants_mouse_hook(const char* keyboard_only);

// The payload of "mouse_move": [x, y] as floating-point numbers, written "[512.0,300.0]".
platform::Json mouse_move_payload(std::int32_t x, std::int32_t y);

// One hook notification: a pointer move becomes "mouse_move" to the target "main"; every other
// input is ignored.
void on_input_event(const InputListenerState& state, const platform::InputEvent& event);

// Installs the keyboard hook and (unless "KEYBOARD_ONLY" says otherwise) the mouse hook on the
// calling thread, then waits for input for the life of the process. A hook that cannot be
// installed is reported on standard error as "Error: ..." and the listener ends.
void run_input_listener(const AppHandleSlot& slot);

}  // namespace quenda
