/*
 * Recognises the six special schemes by exact, case-sensitive comparison, and gives the default
 * port of each special scheme that has one.
 */
#include "special_schemes.hpp"

namespace platform::url_detail {

bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp";
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

}  // namespace platform::url_detail
