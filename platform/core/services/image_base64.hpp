#pragma once
// Bytes travel through the command bridge as standard Base64 text (RFC 4648, with padding), as
// in every plug-in, so that a call stays one JSON value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

std::string encode_base64(const std::vector<std::uint8_t>& bytes);
// Strict: only the alphabet, padding only at the end, a length that is a multiple of four.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace platform::detail
