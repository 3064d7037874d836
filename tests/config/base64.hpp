/*
 * Decodes standard padded Base64 into raw bytes, returning no value for a length not divisible by
 * four, an unknown character, data after '=' or more than two '=' signs.
 */
#pragma once
// Standard Base64 decoding for the tests that read the configured updater key.

#include <optional>
#include <string>
#include <string_view>

namespace config_tests {

inline std::optional<std::string> decode_base64(std::string_view text) {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding) return std::nullopt;  // data after padding
        auto value = alphabet.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        // Six bits per character accumulate and the top byte is emitted once eight are held. For
        // example, "QQ==" gives 16, then 16<<6|16 = 1040 with 12 bits, which emits 1040>>4 = 65.
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    if (padding > 2) return std::nullopt;
    return out;
}

}  // namespace config_tests
