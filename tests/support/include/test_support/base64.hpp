#pragma once
// Standard Base64 with padding (RFC 4648, section 4), written apart from the program's own so
// that tests check its encoders and decoders against another one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

std::string encode_base64(std::string_view bytes);
inline std::string encode_base64(const std::vector<std::uint8_t>& bytes) {
    return encode_base64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Strict: only the alphabet, padding only at the end, a length that is a multiple of four.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace test_support
