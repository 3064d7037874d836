#pragma once
// XDG autostart entries: the desktop-entry file that makes a desktop session start a program
// at login, written and read the way the desktop-entry format asks (quoting of the Exec
// line, escapes of string values, the Hidden key).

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

// Whether an entry with this text is switched off: Hidden=true in its [Desktop Entry] group.
bool autostart_entry_hidden(std::string_view text);

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when XDG_CONFIG_HOME is unset or not an
// absolute path.
platform::Result<std::filesystem::path> autostart_directory();

}  // namespace plugins
