/*
 * Answers every percent-encode set from one 256-entry table built at compile time. Bit n of a
 * byte's entry says whether the byte belongs to the set whose enum value is n. Encoding and the
 * membership test both read this table; decoding needs no table.
 */
#include "percent_encoding.hpp"

#include <array>
#include <cstdint>

namespace platform::url_detail {

namespace {

// One bit per set, so one table lookup answers every set.
constexpr std::uint8_t bit(EncodeSet set) { return static_cast<std::uint8_t>(1u << static_cast<int>(set)); }

constexpr std::array<std::uint8_t, 256> build_table() {
    std::array<std::uint8_t, 256> table{};
    auto add = [&table](EncodeSet set, std::string_view bytes) {
        for (char c : bytes) table[static_cast<unsigned char>(c)] |= bit(set);
    };
    // 0x3F sets the bits of all six sets, c0_control through userinfo.
    constexpr std::uint8_t all = 0x3F;
    // The C0 control set (controls, DEL and everything non-ASCII) is in every set.
    for (int b = 0; b < 0x20; ++b) table[b] = all;
    for (int b = 0x7F; b < 0x100; ++b) table[b] = all;

    // These lists hold only printable ASCII bytes, so c0_control gets nothing from them.
    add(EncodeSet::fragment, " \"<>`");
    add(EncodeSet::query, " \"#<>");
    add(EncodeSet::special_query, " \"#<>'");
    add(EncodeSet::path, " \"#<>?`{}");
    add(EncodeSet::userinfo, " \"#<>?`{}/:;=@[\\]^|");
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = build_table();

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool in_encode_set(unsigned char byte, EncodeSet set) { return (kTable[byte] & bit(set)) != 0; }

void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint8_t mask = bit(set);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (kTable[byte] & mask) {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" not followed by two hex digits, as in "%4" at the end or "%zz", is copied as it
        // is. Decoded bytes are not checked to form UTF-8.
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace platform::url_detail
