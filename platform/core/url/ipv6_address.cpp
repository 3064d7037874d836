/*
 * Parses the text between the brackets of an IPv6 host into eight 16-bit pieces, and writes pieces
 * back in canonical form. parse_ipv6 walks the text once, filling pieces left to right and
 * remembering where "::" stood. Afterwards the pieces read after "::" are moved to the end, so the
 * gap left between them is the zero run. serialize_ipv6 first picks the run to compress, then
 * writes each piece in hex.
 */
#include <utility>

#include "ip_address.hpp"

namespace platform::url_detail {

namespace {

int hex_digit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Ipv6Address> parse_ipv6(std::string_view text) {
    Ipv6Address address{};
    int piece_index = 0;
    int compress = -1;
    std::size_t pointer = 0;
    const std::size_t size = text.size();
    // Reading past the end gives -1, which no test below matches, so every look-ahead stops at the
    // end.
    auto at = [&](std::size_t i) -> int { return i < size ? static_cast<unsigned char>(text[i]) : -1; };

    // A leading ":" must be "::". compress then marks piece 1, so in "::1" the 1 is read into
    // piece 1 and later moved to piece 7.
    if (at(pointer) == ':') {
        if (at(pointer + 1) != ':') return std::nullopt;
        pointer += 2;
        compress = ++piece_index;
    }
    while (at(pointer) != -1) {
        if (piece_index == 8) return std::nullopt;
        // A ":" at the start of a piece is the second half of "::", because the first ":" was
        // consumed after the piece before it. A second "::" fails.
        if (at(pointer) == ':') {
            if (compress != -1) return std::nullopt;
            ++pointer;
            compress = ++piece_index;
            continue;
        }
        unsigned value = 0;
        int length = 0;
        // At most four hex digits are read. A fifth leaves a hex digit at the pointer, which is
        // neither "." nor ":" and fails below.
        while (length < 4 && hex_digit(at(pointer)) >= 0) {
            value = value * 16 + static_cast<unsigned>(hex_digit(at(pointer)));
            ++pointer;
            ++length;
        }
        if (at(pointer) == '.') {
            // An embedded IPv4 address fills the last two pieces.
            if (length == 0) return std::nullopt;
            // Steps back over the digits just read: they were the first IPv4 number and are read
            // again as decimal.
            pointer -= static_cast<std::size_t>(length);
            if (piece_index > 6) return std::nullopt;
            int numbers_seen = 0;
            while (at(pointer) != -1) {
                int ipv4_piece = -1;
                if (numbers_seen > 0) {
                    if (at(pointer) == '.' && numbers_seen < 4) ++pointer;
                    else return std::nullopt;
                }
                if (!is_digit(at(pointer))) return std::nullopt;
                while (is_digit(at(pointer))) {
                    const int number = at(pointer) - '0';
                    if (ipv4_piece == -1) ipv4_piece = number;
                    else if (ipv4_piece == 0) return std::nullopt;  // no leading zeros
                    else ipv4_piece = ipv4_piece * 10 + number;
                    if (ipv4_piece > 255) return std::nullopt;
                    ++pointer;
                }
                // Two numbers fill one piece, so "192.168" makes 0xC0A8.
                address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
            }
            if (numbers_seen != 4) return std::nullopt;
            break;
        }
        if (at(pointer) == ':') {
            ++pointer;
            if (at(pointer) == -1) return std::nullopt;
        } else if (at(pointer) != -1) {
            return std::nullopt;
        }
        address[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }
    if (compress != -1) {
        // Move the pieces after "::" to the end; the zeros between them are the compressed run.
        int swaps = piece_index - compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
    // The first longest run of at least two zero pieces.
    int compress = -1;
    // Starting at 1 and replacing only on a strictly longer run means a lone zero is written out,
    // and on a tie the earlier run wins. For example [1,0,0,2,0,0,0,3] compresses the run at index
    // 4 and becomes "1:0:0:2::3".
    int best_length = 1;
    for (int i = 0; i < 8;) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        int end = i;
        while (end < 8 && address[end] == 0) ++end;
        if (end - i > best_length) {
            compress = i;
            best_length = end - i;
        }
        i = end;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 8; ++i) {
        if (i == compress) {
            // The ":" written after the previous piece plus this one make "::". A run at index 0
            // has no such ":", so it needs both.
            out += i == 0 ? "::" : ":";
            i += best_length - 1;
            continue;
        }
        const unsigned piece = address[i];
        bool started = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const unsigned digit = (piece >> shift) & 0xF;
            // Leading zeros are dropped, but the lowest digit is always written, so a zero piece
            // is "0".
            if (digit != 0 || started || shift == 0) {
                out.push_back(kHex[digit]);
                started = true;
            }
        }
        if (i != 7) out.push_back(':');
    }
    return out;
}

}  // namespace platform::url_detail
