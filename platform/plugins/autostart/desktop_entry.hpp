#pragma once
// Desktop entries, written and read the way the desktop-entry format asks (quoting of the Exec
// line, escapes of string values, the Hidden key): the XDG autostart entry that makes a desktop
// session start a program at login, and the entry of an installed program in the desktop's
// application menus.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace plugins {

// The value of an Exec key that runs `program` with `arguments`, each one quoted so that no
// character of a path (space, quote, dollar, backslash, percent, ...) changes its meaning.
std::string desktop_exec_value(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The whole text of an autostart entry named `name` that starts `program`.
std::string autostart_entry_text(std::string_view name, const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments);

// What the application menus show of a program.
struct MenuEntry {
    std::string name;
    std::string comment;                  // the entry's tooltip
    std::string icon;                     // a name in the icon theme
    std::vector<std::string> categories;  // freedesktop.org menu categories
};

// The whole text of the menu entry that starts `program`.
std::string menu_entry_text(const MenuEntry& entry, const std::filesystem::path& program);

// Whether an entry with this text is switched off: Hidden=true in its [Desktop Entry] group.
bool autostart_entry_hidden(std::string_view text);

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when XDG_CONFIG_HOME is unset or not an
// absolute path.
platform::Result<std::filesystem::path> autostart_directory();

}  // namespace plugins
