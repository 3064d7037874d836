// The hand-off message of a second start, as the running instance decodes it from any bytes: the
// working directory and the arguments come out as well-formed UTF-8 (they travel on as JSON
// text), one piece for every "|" before the first NUL byte, and what is decoded is encoded and
// decoded again to the same.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "../fuzz_check.hpp"
#include "platform/utf8.hpp"
#include "single_instance/hand_off_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using plugins::single_instance::decode_hand_off;
    const auto hand_off = decode_hand_off(text);

    const std::string_view message = text.substr(0, text.find('\0'));
    FUZZ_CHECK(hand_off.args.size() == static_cast<std::size_t>(std::count(message.begin(), message.end(), '|')),
               "not one argument for every \"|\"");
    const auto sound = [](const std::string& piece) {
        return platform::is_valid_utf8(piece) && piece.find('|') == std::string::npos && piece.find('\0') == std::string::npos;
    };
    FUZZ_CHECK(sound(hand_off.cwd), "a working directory that is not one well-formed piece");
    FUZZ_CHECK(std::all_of(hand_off.args.begin(), hand_off.args.end(), sound), "an argument that is not one well-formed piece");

    const auto again = decode_hand_off(plugins::single_instance::encode_hand_off(hand_off.cwd, hand_off.args));
    FUZZ_CHECK(again.cwd == hand_off.cwd && again.args == hand_off.args, "decoded, encoded and decoded again, it changed");
    return 0;
}
