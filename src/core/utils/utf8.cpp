/*
 * Checks and repairs UTF-8 with one shared scanner that accepts only well-formed sequences,
 * excluding overlong forms, surrogates and values above U+10FFFF. is_valid_utf8 fails at the first
 * bad position. to_utf8_lossy copies good sequences and puts U+FFFD in place of each bad byte.
 */
#include "core/utils/utf8.hpp"

namespace quenda {

namespace {

// The length of the well-formed sequence that starts at `i`, or 0 when none does.
std::size_t sequence_length(std::string_view bytes, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char lead = at(i);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    // C0 and C1 could only start overlong two-byte forms, so the two-byte range begins at C2.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // Example: E0 80 80 has a second byte below A0 and gives 0.
        if (lead == 0xe0) low = 0xa0;   // overlong
        if (lead == 0xed) high = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;   // overlong
        if (lead == 0xf4) high = 0x8f;  // above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is not well-formed.
    if (i + length > bytes.size()) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
    return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = sequence_length(bytes, i);
        if (length == 0) {
            // Example: the cut-off E2 82 gives two replacements, one for E2 because the sequence
            // runs past the end and one for 82 because it is no lead byte.
            out += "\xef\xbf\xbd";
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace quenda
