#include "utf8_text.hpp"

namespace platform::url_detail {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string to_well_formed_utf8(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    // The decoder of the Encoding Standard: the bounds narrow the second byte so that overlong
    // forms, surrogates and values past U+10FFFF count as ill-formed.
    int needed = 0;
    int seen = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    std::size_t sequence_start = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (needed == 0) {
            sequence_start = i;
            if (byte <= 0x7F) {
                out.push_back(static_cast<char>(byte));
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                if (byte == 0xE0) lower = 0xA0;
                if (byte == 0xED) upper = 0x9F;
                needed = 2;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0) lower = 0x90;
                if (byte == 0xF4) upper = 0x8F;
                needed = 3;
            } else {
                out += kReplacement;
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            // The sequence so far is one ill-formed part; this byte starts afresh.
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            out += kReplacement;
            --i;
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        if (++seen == needed) {
            out.append(input.substr(sequence_start, static_cast<std::size_t>(needed) + 1));
            needed = seen = 0;
        }
    }
    if (needed != 0) out += kReplacement;
    return out;
}

}  // namespace platform::url_detail
