// Content types of the own origin's files. The table stores none; the extension decides.

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/assets.hpp"

namespace platform {

// Takes a whole path or key. Only the part after the last slash counts, and the extension after
// that part's last dot picks the type, compared without regard to case. For example,
// "/img/Logo.PNG" gives "image/png".
std::string mime_type_for(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
        {"html", "text/html"},
        {"htm", "text/html"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"css", "text/css"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"json", "application/json"},
        {"ico", "image/x-icon"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"webp", "image/webp"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
    }};
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole key is the
    // name.
    const std::string_view name = key.substr(key.find_last_of('/') + 1);
    // A dot that sits only in a folder name, as in "/a.b/c", gives no extension. "/x." gives an
    // empty one, which no entry matches.
    const auto dot = name.find_last_of('.');
    if (dot != std::string_view::npos) {
        std::string extension(name.substr(dot + 1));
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [ext, type] : kTypes) {
            if (extension == ext) return std::string(type);
        }
    }
    // Any extension not in the table, and a name without one, gets the generic byte type.
    return "application/octet-stream";
}

}  // namespace platform
