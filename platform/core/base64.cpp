/*
 * Standard base64 with the "+/" alphabet and "=" padding. Encoding packs three bytes at a time
 * into a 24-bit number and emits four 6-bit symbols. Decoding is strict: it refuses lengths that
 * are not a multiple of four, symbols outside the alphabet, padding anywhere but the last two
 * places of the last group, and non-zero leftover bits.
 */
#include "platform/base64.hpp"

#include <array>

namespace platform {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte value to its 6-bit value, or to -1 for anything outside the alphabet, '='
// included.
constexpr std::array<int, 256> make_decode_table() {
    std::array<int, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr auto decode_table = make_decode_table();

}  // namespace

std::string encode_base64(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    std::string out;
    // Every started group of three bytes makes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // With one byte left, its 8 bits fill the first symbol and two bits of the second, then two
    // pads follow. "A" (0x41) gives "QQ==".
    if (size - i == 1) {
        std::uint32_t n = data[i] << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pads = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            unsigned char c = static_cast<unsigned char>(text[i + j]);
            if (c == '=' && last && j >= 2) {
                ++pads;
                // A pad still shifts, so the first byte always lands in bits 16 to 23, however
                // many pads there are.
                n <<= 6;
                continue;
            }
            // Once a pad has been seen, any later symbol is refused, so "QQ=A" fails.
            if (pads > 0 || decode_table[c] < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(decode_table[c]);
        }
        // The bits below the last byte must be zero: "QR==" is not another spelling of "QQ==".
        if ((pads == 2 && (n & 0xffff) != 0) || (pads == 1 && (n & 0xff) != 0)) return std::nullopt;
        out += static_cast<char>((n >> 16) & 0xff);
        // Two pads leave one byte, one pad leaves two, and none leaves three.
        if (pads < 2) out += static_cast<char>((n >> 8) & 0xff);
        if (pads < 1) out += static_cast<char>(n & 0xff);
    }
    return out;
}

}  // namespace platform
