#pragma once
// System-wide shortcuts: key combinations that reach the program whichever application has
// the focus. Texts such as "Control+Shift+I", "Alt+F" or "CommandOrControl+Shift+K".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/plugin.hpp"
#include "platform/result.hpp"

namespace platform {

enum Modifier : std::uint8_t {
    modifier_alt = 1 << 0,
    modifier_control = 1 << 1,
    modifier_shift = 1 << 2,
    modifier_super = 1 << 3,
};

struct Shortcut {
    std::uint8_t modifiers = 0;  // Modifier bits
    std::string key;             // key code name: "KeyI", "KeyF", "Digit1", "F5", "Space", ...
    std::uint32_t id() const;    // stable id of the combination
    std::string text() const;    // "Control+Shift+KeyI"
    bool has(Modifier m) const { return (modifiers & m) != 0; }
};

enum class ShortcutState { pressed, released };

struct ShortcutEvent {
    std::uint32_t id = 0;
    ShortcutState state = ShortcutState::pressed;
};

// Parses a shortcut text; the error says what does not parse.
Result<Shortcut> parse_shortcut(std::string_view text);

// The plug-in-wide handler: called for every event of every shortcut the plug-in holds.
using ShortcutHandler = std::function<void(const AppHandle&, const Shortcut&, const ShortcutEvent&)>;

// Builds the global-shortcut plug-in with a start-up list of shortcut texts, registered with
// the system when the plug-in is set up, and its plug-in-wide handler.
Result<PluginPtr> register_global_shortcut(const std::vector<std::string>& shortcuts, ShortcutHandler handler);

}  // namespace platform
