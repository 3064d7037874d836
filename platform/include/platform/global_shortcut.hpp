#pragma once
// System-wide shortcuts: key combinations that reach the program whichever application has
// the focus. Texts such as "Control+Shift+I", "Alt+F" or "CommandOrControl+Shift+K".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"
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

// System-wide key grabs, on the event-loop thread. The error says why the system refused.
Status grab_shortcut(const AppHandle& app, const Shortcut& shortcut);
Status ungrab_shortcut(const AppHandle& app, const Shortcut& shortcut);

// Receives every press and release of a grabbed shortcut, on whichever thread the system
// reports it.
using ShortcutSink = std::function<void(const Shortcut&, ShortcutState)>;
// Makes `sink` the one receiver of the grabbed shortcuts, replacing any earlier one.
void set_shortcut_sink(const AppHandle& app, ShortcutSink sink);

// The global-shortcut plug-in's handler: called for every event of every shortcut the plug-in
// holds (plugins/plugins.hpp builds the plug-in).
using ShortcutHandler = std::function<void(const AppHandle&, const Shortcut&, const ShortcutEvent&)>;

}  // namespace platform
