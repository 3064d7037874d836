#include "platform/utf8.hpp"

namespace platform {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// What starts at `at`: a well-formed sequence and its length, or the length of the maximal part
// that could have begun one (at least the one byte).
struct Step {
    bool well_formed;
    std::size_t length;
};

Step step_at(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return {false, 1};
    }
    std::size_t taken = 1;
    if (length > 1 && at + 1 < bytes.size() && byte(at + 1) >= low && byte(at + 1) <= high) {
        taken = 2;
        while (taken < length && at + taken < bytes.size() && byte(at + taken) >= 0x80 && byte(at + taken) <= 0xBF)
            ++taken;
    }
    return {taken == length, taken};
}

// `bytes` with a U+FFFD for each ill-formed part, or for each of its bytes.
std::string repaired(std::string_view bytes, bool mark_every_byte) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        Step step = step_at(bytes, i);
        if (step.well_formed) {
            out.append(bytes.substr(i, step.length));
            i += step.length;
        } else {
            out += replacement;
            i += mark_every_byte ? 1 : step.length;
        }
    }
    return out;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        Step step = step_at(bytes, i);
        if (!step.well_formed) return false;
        i += step.length;
    }
    return true;
}

std::string to_well_formed_utf8(std::string_view bytes) { return repaired(bytes, false); }

std::string to_utf8_lossy(std::string_view bytes) { return repaired(bytes, true); }

}  // namespace platform
