/*
 * Encodes and decodes the text a second start sends to the running instance, and prints the
 * plug-in's problems on standard error.
 */
#include "hand_off_message.hpp"

#include <cstdio>

#include "platform/utf8.hpp"

namespace plugins::single_instance {

std::string encode_hand_off(const std::string& cwd, const std::vector<std::string>& args) {
    std::string message = cwd;
    for (const auto& arg : args) {
        message += '|';
        message += arg;
    }
    // The receiver reads until it sees a NUL byte; "/home" with {"app","-x"} gives
    // "/home|app|-x\0".
    message += '\0';
    return message;
}

HandOff decode_hand_off(std::string_view text) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto bar = text.find('|', start);
        pieces.push_back(platform::to_utf8_lossy(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    HandOff hand_off;
    // pieces always holds at least one entry, even for empty text, so front() is safe; empty text
    // gives an empty cwd and no arguments.
    hand_off.cwd = std::move(pieces.front());
    hand_off.args.assign(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
    return hand_off;
}

std::string no_answer_text() {
    return "the running instance did not answer within " + std::to_string(hand_off_answer_deadline.count()) +
           " s; this start ends";
}

void report_problem(const std::string& text) {
    std::fprintf(stderr, "single-instance: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace plugins::single_instance
