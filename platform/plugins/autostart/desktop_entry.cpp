/*
 * Builds desktop-entry text and reads it back. An Exec value goes through two layers: each
 * argument is double-quoted with the Exec escapes, then the whole line gets the escapes of string
 * values, while names, comments, icons and categories get only the second layer.
 * autostart_entry_hidden scans the lines of the [Desktop Entry] group for the Hidden key, and
 * autostart_directory takes the folder from XDG_CONFIG_HOME, then HOME, then the password
 * database.
 */
#include "desktop_entry.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace plugins {

namespace {

// Inside a double-quoted Exec argument these four take a backslash.
std::string quote_exec_argument(std::string_view argument) {
    // Example: the argument a "b" 50% becomes "a \"b\" 50%%", quotes included.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A literal percent sign is written twice: a single one starts a field code.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// The escapes of every string value, applied after the Exec quoting.
std::string escape_string_value(std::string_view value) {
    // The layers stack: a backslash in a path becomes two in quote_exec_argument and then four
    // here, so a reader undoing the string escape and then the Exec quoting gets the one backslash
    // back.
    std::string escaped;
    for (char c : value) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\t': escaped += "\\t"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Trailing carriage returns are dropped too, so lines ending in CRLF compare the same as lines
// ending in LF.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Every argument is quoted even when plain, so a space in the program path never splits it into
// two arguments.
std::string desktop_exec_value(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::string exec = quote_exec_argument(program.string());
    for (const auto& argument : arguments) exec += " " + quote_exec_argument(argument);
    return escape_string_value(exec);
}

std::string autostart_entry_text(std::string_view name, const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments) {
    std::ostringstream text;
    // The entry carries no Hidden key, so autostart_entry_hidden reads a freshly written entry as
    // enabled.
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Version=1.0\n"
         << "Name=" << escape_string_value(name) << "\n"
         << "Exec=" << desktop_exec_value(program, arguments) << "\n"
         << "Terminal=false\n"
         << "X-GNOME-Autostart-enabled=true\n";
    return text.str();
}

std::string menu_entry_text(const MenuEntry& entry, const std::filesystem::path& program) {
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Version=1.0\n"
         << "Name=" << escape_string_value(entry.name) << "\n"
         << "Comment=" << escape_string_value(entry.comment) << "\n"
         << "Icon=" << escape_string_value(entry.icon) << "\n"
         << "Exec=" << desktop_exec_value(program, {}) << "\n"
         << "Terminal=false\n"
         << "Categories=";
    // A list value: each item ends with a semicolon, which an item itself would have escaped.
    for (const auto& category : entry.categories) text << escape_string_value(category) << ";";
    text << "\n"
         << "StartupNotify=true\n";
    return text.str();
}

bool autostart_entry_hidden(std::string_view text) {
    bool in_main_group = false;
    std::size_t start = 0;
    // The bound is <= so a last line without a closing newline is still read; text that ends in a
    // newline yields one final empty line, which is skipped.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other group header ends the main group, so a Hidden key in a later group is
            // ignored.
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        if (!in_main_group) continue;
        auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // The first Hidden key of the group decides, and only the exact value "true" after
        // trimming hides the entry; "True" or "1" leave it enabled, and a key such as Hidden[xx]
        // does not match.
        if (trim(line.substr(0, equals)) == "Hidden") return trim(line.substr(equals + 1)) == "true";
    }
    return false;
}

platform::Result<std::filesystem::path> autostart_directory() {
    // An empty or relative XDG_CONFIG_HOME is ignored, not used.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::filesystem::path(config) / "autostart";
    const char* home = std::getenv("HOME");
    // A missing or relative HOME falls back to the home folder that the password database gives
    // for the real user id; without an absolute one there is no folder to use.
    if (!home || home[0] != '/') {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
            home = user->pw_dir;
        else
            return platform::make_error("no home folder to keep the login start entry in");
    }
    return std::filesystem::path(home) / ".config" / "autostart";
}

}  // namespace plugins
