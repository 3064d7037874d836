#pragma once
// A page's message to the command bridge, as the page library posts it:
//   {"t": "<token of the web view>", "c": "<command>", "a": "<JSON text of the arguments>"}
//   {"t": "<token of the web view>", "c": "<command>", "b": [<byte>, ...]}
// The web view delivers it as JSON text; anything of another shape (a field missing or of
// another type, both "a" and "b", a byte that is not a whole number from 0 to 255, arguments
// that are not JSON text or nest too deeply) is refused with a text that says why, so that the
// backend answers every message, the malformed ones included.
//
// A message longer than its page may send is refused by its length alone, before any parsing.
// The application's own pages send the board (a store write, an export file of a few MiB even
// for thousands of webapps) and, at most, an image file for the image service, which takes up
// to 32 MiB of bytes: 43 MiB once written in Base64. A site can only reach the notification
// operations, whose texts are cut to a few thousand characters and whose icons are addresses.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/call.hpp"
#include "platform/result.hpp"

namespace platform::detail {

struct PageMessage {
    std::string command;
    CallPayload payload;  // no "a" and no "b": an empty object
};

inline constexpr std::size_t max_own_page_message_bytes = 64 * 1024 * 1024;
inline constexpr std::size_t max_remote_page_message_bytes = 1024 * 1024;

// Reads the message text of a web view whose page library holds `token`.
Result<PageMessage> read_page_message(std::string_view text, std::string_view token,
                                      std::size_t max_bytes = max_own_page_message_bytes);

// The usual message, whose token, command and arguments' JSON text the backend has read from the
// web view's value one by one: the same checks and refusals, without writing the whole message
// as JSON text first (the arguments, a page script among them, would be escaped and read twice).
// Its size is that of the three texts.
Result<PageMessage> read_page_call(std::string_view given_token, std::string command, std::string_view args_text,
                                   std::string_view token, std::size_t max_bytes = max_own_page_message_bytes);

}  // namespace platform::detail
