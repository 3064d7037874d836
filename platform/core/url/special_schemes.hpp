#pragma once
// The special schemes: the ones whose URLs always have a host (but "file"), a path of segments,
// and a default port that is never written out.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::url_detail {

// ftp, file, http, https, ws, wss (lower case, as the parser stores schemes).
bool is_special_scheme(std::string_view scheme);

// 21, 80, 443, 80, 443 for ftp, http, https, ws, wss; none for file and the other schemes.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace platform::url_detail
