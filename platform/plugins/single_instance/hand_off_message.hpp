#pragma once
// What a second start hands over to the running instance, the same on every system: one text,
// the working directory and every argument joined with "|", ended by a NUL byte.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plugins::single_instance {

struct HandOff {
    std::vector<std::string> args;  // program path first
    std::string cwd;
};

// A hand-off is a working directory and a command line; anything longer is not one.
inline constexpr std::size_t max_hand_off_bytes = 1 << 20;

// How long a second start waits for the running instance to take and handle its hand-off.
// Handling it is a line of output and bringing window "main" forward, a moment's work; a
// running instance that has not done it in ten seconds is stuck, and the start says so and ends.
inline constexpr std::chrono::seconds hand_off_answer_deadline{10};
// How long the running instance gives a connected sender for its whole message, which a second
// start writes at once: a sender still short of it then is dropped, so that the next is heard.
inline constexpr std::chrono::seconds hand_off_message_deadline{2};

// The second start's word when the running instance did not answer in time.
std::string no_answer_text();

// Handles one hand-off in the running instance; true once it has been handled.
using HandOffReceiver = std::function<bool(HandOff)>;

// "cwd|arg0|arg1|..." followed by a NUL byte.
std::string encode_hand_off(const std::string& cwd, const std::vector<std::string>& args);
// Splits at every "|": the first piece is the working directory, the others the arguments.
// Bytes that are not UTF-8 become U+FFFD, since the pieces travel on as JSON text.
HandOff decode_hand_off(std::string_view text);

// A problem of the plug-in that does not stop the start, on standard error.
void report_problem(const std::string& text);

}  // namespace plugins::single_instance
