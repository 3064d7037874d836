#include "hand_off.hpp"

namespace plugins::single_instance {

namespace {

// Well-formed UTF-8 is kept; every byte that does not start a well-formed sequence becomes
// U+FFFD.
std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        unsigned char lead = at(i);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead < 0x80) length = 1;
        else if (lead >= 0xc2 && lead <= 0xdf) length = 2;
        else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0) low = 0xa0;
            if (lead == 0xed) high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0) low = 0x90;
            if (lead == 0xf4) high = 0x8f;
        }
        bool ok = length != 0 && i + length <= bytes.size();
        if (ok && length > 1) {
            ok = at(i + 1) >= low && at(i + 1) <= high;
            for (std::size_t k = 2; ok && k < length; ++k) ok = at(i + k) >= 0x80 && at(i + k) <= 0xbf;
        }
        if (!ok) {
            out += "\xef\xbf\xbd";
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

std::string encode_hand_off(const std::string& cwd, const std::vector<std::string>& args) {
    std::string message = cwd;
    for (const auto& arg : args) {
        message += '|';
        message += arg;
    }
    message += '\0';
    return message;
}

HandOff decode_hand_off(std::string_view text) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto bar = text.find('|', start);
        pieces.push_back(utf8_lossy(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    HandOff hand_off;
    hand_off.cwd = std::move(pieces.front());
    hand_off.args.assign(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
    return hand_off;
}

}  // namespace plugins::single_instance
