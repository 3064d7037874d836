#pragma once
// Bytes travel through the command bridge as standard Base64 text (RFC 4648, section 4, with
// padding), so that a call stays one JSON value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

std::string encode_base64(std::string_view bytes);
inline std::string encode_base64(std::span<const std::uint8_t> bytes) {
    return encode_base64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Strict: only the alphabet, padding only at the end, a length that is a multiple of four, and
// zero bits under the padding, so that every byte sequence has exactly one Base64 text.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace platform
