#pragma once
// A page's message to the command bridge, as the page library posts it:
//   {"t": "<token of the web view>", "c": "<command>", "a": "<JSON text of the arguments>"}
//   {"t": "<token of the web view>", "c": "<command>", "b": [<byte>, ...]}
// The web view delivers it as JSON text; anything of another shape (a field missing or of
// another type, both "a" and "b", a byte that is not a whole number from 0 to 255, arguments
// that are not JSON text or nest too deeply) is refused with a text that says why, so that the
// backend answers every message, the malformed ones included.

#include <string>
#include <string_view>

#include "platform/call.hpp"
#include "platform/result.hpp"

namespace platform::detail {

struct PageMessage {
    std::string command;
    CallPayload payload;  // no "a" and no "b": an empty object
};

// Reads the message text of a web view whose page library holds `token`.
Result<PageMessage> read_page_message(std::string_view text, std::string_view token);

}  // namespace platform::detail
