/*
 * Standard Base64 with "=" padding. Encoding turns each three bytes into four characters; decoding
 * accepts only text whose length is a multiple of four.
 */
#include "test_support/base64.hpp"

namespace test_support {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string encode_base64(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        auto byte = [&](std::size_t k) { return k < bytes.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) : 0u; };
        // Bytes past the end count as zero, and the positions they would fill become "=".
        const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            // An "=" is allowed only in the last two places.
            if (i + 2 < text.size()) return std::nullopt;  // padding only in the last two places
            ++padding;
            continue;
        }
        auto value = alphabet.find(text[i]);
        // Any character after a padding sign, or outside the alphabet, rejects the text.
        if (padding || value == std::string_view::npos) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        // Each character adds six bits, and a byte is emitted each time eight are pending. Only
        // the low eight bits of the shifted group are taken.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((group >> bits) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace test_support
