// Shortcut texts: "Control+Shift+I", "Alt+F", "CommandOrControl+Shift+K". Modifier and key names
// are matched without regard to case; the key is written as its key-code name ("KeyI").

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/global_shortcut.hpp"

namespace platform {

namespace {

// Goes through unsigned char because std::tolower takes only values in that range or EOF.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Expects a lower-cased name; spellings share bits, so "cmd" and "meta" both give modifier_super,
// and every CommandOrControl form gives modifier_control.
std::optional<std::uint8_t> modifier_named(const std::string& name) {
    static const std::pair<const char*, std::uint8_t> names[] = {
        {"alt", modifier_alt},
        {"option", modifier_alt},
        {"control", modifier_control},
        {"ctrl", modifier_control},
        {"commandorcontrol", modifier_control},
        {"commandorctrl", modifier_control},
        {"cmdorctrl", modifier_control},
        {"cmdorcontrol", modifier_control},
        {"shift", modifier_shift},
        {"super", modifier_super},
        {"meta", modifier_super},
        {"command", modifier_super},
        {"cmd", modifier_super},
    };
    for (const auto& [text, bit] : names)
        if (name == text) return bit;
    return std::nullopt;
}

std::optional<std::string> key_named(std::string_view token) {
    std::string name = lower(token);
    // A single letter or digit becomes its key-code name: "i" gives "KeyI" and "5" gives "Digit5",
    // and a lone "f" is the F key, not a function key.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return std::string("Key") + static_cast<char>(std::toupper(c));
        if (c >= '0' && c <= '9') return std::string("Digit") + c;
    }
    // The key-code forms are accepted in any case too, so "keyi" and "KEYI" both give "KeyI".
    if (name.size() == 4 && name.starts_with("key") && name[3] >= 'a' && name[3] <= 'z')
        return std::string("Key") + static_cast<char>(std::toupper(name[3]));
    if (name.size() == 6 && name.starts_with("digit") && name[5] >= '0' && name[5] <= '9')
        return std::string("Digit") + name[5];
    // Function keys F1 to F24 only: "f12" gives "F12", while "f0", "f25" and "f05" fail, the last
    // through the leading-zero check.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return std::nullopt;
            number = number * 10 + (name[i] - '0');
        }
        if (number >= 1 && number <= 24 && name[1] != '0') return "F" + std::to_string(number);
        return std::nullopt;
    }
    // Named keys and their punctuation spellings, matched in lower case; several spellings share
    // one code, such as "esc" and "escape".
    static const std::pair<const char*, const char*> named[] = {
        {"space", "Space"},        {"enter", "Enter"},         {"return", "Enter"},
        {"tab", "Tab"},            {"escape", "Escape"},       {"esc", "Escape"},
        {"backspace", "Backspace"}, {"delete", "Delete"},      {"del", "Delete"},
        {"insert", "Insert"},      {"home", "Home"},           {"end", "End"},
        {"pageup", "PageUp"},      {"pagedown", "PageDown"},   {"up", "ArrowUp"},
        {"arrowup", "ArrowUp"},    {"down", "ArrowDown"},      {"arrowdown", "ArrowDown"},
        {"left", "ArrowLeft"},     {"arrowleft", "ArrowLeft"}, {"right", "ArrowRight"},
        {"arrowright", "ArrowRight"}, {"backquote", "Backquote"}, {"`", "Backquote"},
        {"minus", "Minus"},        {"-", "Minus"},             {"equal", "Equal"},
        {"=", "Equal"},            {"bracketleft", "BracketLeft"}, {"[", "BracketLeft"},
        {"bracketright", "BracketRight"}, {"]", "BracketRight"}, {"backslash", "Backslash"},
        {"\\", "Backslash"},       {"semicolon", "Semicolon"}, {";", "Semicolon"},
        {"quote", "Quote"},        {"'", "Quote"},             {"comma", "Comma"},
        {",", "Comma"},            {"period", "Period"},       {".", "Period"},
        {"slash", "Slash"},        {"/", "Slash"},             {"printscreen", "PrintScreen"},
        {"pause", "Pause"},        {"capslock", "CapsLock"},   {"numlock", "NumLock"},
        {"scrolllock", "ScrollLock"},
    };
    for (const auto& [text, code] : named)
        if (name == text) return std::string(code);
    return std::nullopt;
}

}  // namespace

// Modifiers are written in a fixed order, so "Shift+Ctrl+i" and "Control+Shift+I" both give
// "Control+Shift+KeyI", and so the same id.
std::string Shortcut::text() const {
    std::string out;
    if (has(modifier_control)) out += "Control+";
    if (has(modifier_alt)) out += "Alt+";
    if (has(modifier_shift)) out += "Shift+";
    if (has(modifier_super)) out += "Super+";
    return out + key;
}

std::uint32_t Shortcut::id() const {
    // FNV-1a over the canonical text: the same combination always has the same id.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text()) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

Result<Shortcut> parse_shortcut(std::string_view text) {
    Shortcut shortcut;
    std::string trimmed(text);
    // Only the empty text is refused here; a text of spaces splits into one part that is empty
    // after trimming and fails below.
    if (trimmed.empty()) return make_error("empty shortcut");
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (;;) {
        auto plus = trimmed.find('+', start);
        // The text is split at every '+', so "Control++" has empty parts and fails, and a plus key
        // cannot be written.
        tokens.push_back(trimmed.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string token = tokens[i];
        // Only spaces are trimmed, not tabs; for an all-space part the first erase empties it, and
        // npos + 1 wraps to 0 for the second.
        token.erase(0, token.find_first_not_of(' '));
        token.erase(token.find_last_not_of(' ') + 1);
        if (token.empty()) return make_error("shortcut `" + std::string(text) + "` has an empty part");
        bool last = i + 1 == tokens.size();
        // Every part but the last must be a modifier and the last a key, so "Control+Shift" fails;
        // a repeated modifier just sets its bit again.
        if (!last) {
            auto modifier = modifier_named(lower(token));
            if (!modifier) return make_error("shortcut `" + std::string(text) + "`: `" + token + "` is not a modifier");
            shortcut.modifiers |= *modifier;
            continue;
        }
        auto key = key_named(token);
        if (!key) return make_error("shortcut `" + std::string(text) + "`: `" + token + "` is not a key");
        shortcut.key = *key;
    }
    return shortcut;
}

}  // namespace platform
