#pragma once
// System-wide input: the pointer and the keyboard of the whole desktop, observed (never
// swallowed or changed) whichever application has the focus; and the primary screen's size.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/app.hpp"
#include "platform/geometry.hpp"
#include "platform/result.hpp"

namespace platform {

struct InputEvent {
    enum class Kind { mouse_move, key_press, key_release, button_press, button_release, wheel };
    Kind kind = Kind::mouse_move;
    // The pointer in screen coordinates, physical pixels (mouse events).
    std::int32_t x = 0;
    std::int32_t y = 0;
};
using InputCallback = std::function<void(const InputEvent&)>;

enum class InputHook { keyboard, mouse };

// Makes `callback` the one callback of the system-wide input listener, replacing any earlier one.
void install_input_hooks(const AppHandle& app, InputCallback callback);
// Installs one hook on the calling thread; its events reach the callback on this thread while
// it waits in wait_for_input. The error names the hook and carries the system's error.
Status install_input_hook(const AppHandle& app, InputHook hook);
// Waits once on the calling thread, delivering hook events to the callback meanwhile, until the
// input listener is told to stop (nothing in the program does so) or the wait fails.
void wait_for_input(const AppHandle& app);

// The size of the primary screen in physical pixels; 0 where the system cannot tell.
PhysicalSize primary_screen_size(const AppHandle& app);

}  // namespace platform
