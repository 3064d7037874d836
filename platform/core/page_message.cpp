/*
 * Turns a web view's message into a command and a payload. Any other shape is refused with a text
 * that says why. Both readers check the size first, then the token, then the payload. Arguments
 * always go through parse_json_text, so its nesting and number limits apply to both.
 */
#include "core/page_message.hpp"

namespace platform::detail {

namespace {

// This text is used for unparsable text, a non-object and a missing or mismatched token alike. A
// wrong token therefore reads the same as a malformed message.
const char* const foreign_text = "refused: the call did not come from the page library of this web view";

// A byte of "b": a JSON integer from 0 to 255 ("1.0", "-1" and 4294967296 are not bytes).
bool is_byte(const Json& value) { return value.is_number_unsigned() && value.get<std::uint64_t>() <= 255; }

std::string too_long(std::size_t size, std::size_t max_bytes) {
    // Example: 70000000 bytes against the 67108864-byte default is refused before any parsing.
    return "refused: a message of " + std::to_string(size) + " bytes is larger than the " + std::to_string(max_bytes) +
           " bytes a page may send at once";
}

Result<CallPayload> read_arguments(std::string_view text) {
    auto value = parse_json_text(text);
    // The parser's own reason is kept after this prefix, such as a syntax error with its byte
    // offset or too deep nesting.
    if (!value) return make_error("the call's arguments are refused: " + value.error());
    return CallPayload(std::move(*value));
}

}  // namespace

Result<PageMessage> read_page_message(std::string_view text, std::string_view token, std::size_t max_bytes) {
    if (text.size() > max_bytes) return make_error(too_long(text.size(), max_bytes));
    auto parsed = parse_json_text(text);
    // A message that is valid JSON but not an object, such as "[]" or "42", counts as foreign.
    if (!parsed || !parsed->is_object()) return make_error(foreign_text);
    const Json& message = *parsed;
    auto given_token = message.find("t");
    if (given_token == message.end() || !given_token->is_string() || given_token->get_ref<const std::string&>() != token)
        return make_error(foreign_text);
    auto command = message.find("c");
    if (command == message.end() || !command->is_string()) return make_error("a call needs a command name");

    PageMessage read;
    read.command = command->get<std::string>();
    auto bytes = message.find("b");
    auto args = message.find("a");
    // When both fields are present, the message is refused before either one is read.
    if (bytes != message.end() && args != message.end())
        return make_error("a call carries either arguments or bytes, not both");
    if (bytes != message.end()) {
        if (!bytes->is_array()) return make_error("the call's bytes are not bytes");
        RawBytes raw;
        // A single element that is not a byte refuses the whole message. For example, [1, 256] and
        // [1.0] both fail.
        raw.reserve(bytes->size());
        for (const auto& byte : *bytes) {
            if (!is_byte(byte)) return make_error("the call's bytes are not bytes");
            raw.push_back(static_cast<std::uint8_t>(byte.get<std::uint64_t>()));
        }
        read.payload = std::move(raw);
    } else if (args != message.end()) {
        // "a" must be a string that holds JSON text. {"a": {}} is refused, while {"a": "{}"} gives
        // an empty object.
        if (!args->is_string()) return make_error("the call's arguments are not JSON text");
        auto payload = read_arguments(args->get_ref<const std::string&>());
        if (!payload) return make_error(payload.error());
        read.payload = std::move(*payload);
    } else {
        // A message without "a" and "b" carries an empty object.
        read.payload = Json::object();
    }
    return read;
}

Result<PageMessage> read_page_call(std::string_view given_token, std::string command, std::string_view args_text,
                                   std::string_view token, std::size_t max_bytes) {
    // Only the three texts are counted, not the field names or quoting of a whole JSON message.
    const std::size_t size = given_token.size() + command.size() + args_text.size();
    if (size > max_bytes) return make_error(too_long(size, max_bytes));
    if (given_token != token) return make_error(foreign_text);
    auto payload = read_arguments(args_text);
    if (!payload) return make_error(payload.error());
    return PageMessage{std::move(command), std::move(*payload)};
}

}  // namespace platform::detail
