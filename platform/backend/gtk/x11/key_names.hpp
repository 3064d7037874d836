#pragma once
// Shortcut keys and modifiers in X terms.

#include <cstdint>
#include <string_view>

#include "xlib.hpp"

namespace platform::x11 {

// The keysym of a key-code name ("KeyI" -> i, "Digit1" -> 1, "F5", "Space", "ArrowUp", ...);
// NoSymbol for a name this table does not know.
KeySym keysym_for_key_code(std::string_view name);

// The X modifier bits (ShiftMask, Mod1Mask, ...) that carry a key, as the server's modifier map
// assigns it; 0 when no modifier carries it.
unsigned modifier_mask_for(Display* display, KeySym key);

struct ModifierMasks {
    unsigned alt = Mod1Mask;
    unsigned super = Mod4Mask;
    unsigned num_lock = 0;
};
// Alt, Super and Num Lock as this server maps them (Alt and Super fall back to Mod1 and Mod4).
ModifierMasks modifier_masks(Display* display);

// The X modifier mask of a shortcut's modifier bits (platform::Modifier).
unsigned x_modifiers(std::uint8_t modifiers, const ModifierMasks& masks);

}  // namespace platform::x11
