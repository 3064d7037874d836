#include "platform/global_shortcut.hpp"

#include "key_names.hpp"

#include <X11/keysym.h>

#include <string>

namespace platform::x11 {

KeySym keysym_for_key_code(std::string_view name) {
    if (name.size() == 4 && name.starts_with("Key") && name[3] >= 'A' && name[3] <= 'Z')
        return XK_a + (name[3] - 'A');
    if (name.size() == 6 && name.starts_with("Digit") && name[5] >= '0' && name[5] <= '9')
        return XK_0 + (name[5] - '0');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return NoSymbol;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 24) return XK_F1 + (number - 1);
        return NoSymbol;
    }
    static const std::pair<std::string_view, KeySym> named[] = {
        {"Space", XK_space},
        {"Enter", XK_Return},
        {"Tab", XK_Tab},
        {"Escape", XK_Escape},
        {"Backspace", XK_BackSpace},
        {"Delete", XK_Delete},
        {"Insert", XK_Insert},
        {"Home", XK_Home},
        {"End", XK_End},
        {"PageUp", XK_Prior},
        {"PageDown", XK_Next},
        {"ArrowUp", XK_Up},
        {"ArrowDown", XK_Down},
        {"ArrowLeft", XK_Left},
        {"ArrowRight", XK_Right},
        {"Backquote", XK_grave},
        {"Minus", XK_minus},
        {"Equal", XK_equal},
        {"BracketLeft", XK_bracketleft},
        {"BracketRight", XK_bracketright},
        {"Backslash", XK_backslash},
        {"Semicolon", XK_semicolon},
        {"Quote", XK_apostrophe},
        {"Comma", XK_comma},
        {"Period", XK_period},
        {"Slash", XK_slash},
        {"PrintScreen", XK_Print},
        {"Pause", XK_Pause},
        {"CapsLock", XK_Caps_Lock},
        {"NumLock", XK_Num_Lock},
        {"ScrollLock", XK_Scroll_Lock},
    };
    for (const auto& [text, keysym] : named)
        if (name == text) return keysym;
    return NoSymbol;
}

unsigned modifier_mask_for(Display* display, KeySym key) {
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) == key) mask |= 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

ModifierMasks modifier_masks(Display* display) {
    ModifierMasks masks;
    if (unsigned alt = modifier_mask_for(display, XK_Alt_L)) masks.alt = alt;
    if (unsigned super = modifier_mask_for(display, XK_Super_L)) masks.super = super;
    masks.num_lock = modifier_mask_for(display, XK_Num_Lock);
    return masks;
}

unsigned x_modifiers(std::uint8_t modifiers, const ModifierMasks& masks) {
    unsigned mask = 0;
    if (modifiers & modifier_control) mask |= ControlMask;
    if (modifiers & modifier_shift) mask |= ShiftMask;
    if (modifiers & modifier_alt) mask |= masks.alt;
    if (modifiers & modifier_super) mask |= masks.super;
    return mask;
}

}  // namespace platform::x11
