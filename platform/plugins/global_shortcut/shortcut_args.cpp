/*
 * Reads the global-shortcut calls' arguments. "shortcuts" may be one text or a list of texts,
 * "handler" is a channel id checked by values::channel_id, and the event name is built from that
 * channel.
 */
#include "shortcut_args.hpp"

#include "platform/json.hpp"
#include "shared/call_values.hpp"

namespace plugins::global_shortcut {

namespace {

// A single string becomes a one-item list, e.g. "Ctrl+A" gives ["Ctrl+A"]. An empty array gives an
// empty list, and one non-string item refuses the whole array.
platform::Conversion<std::vector<std::string>> shortcut_texts(const platform::Json& value) {
    const char* expected = ", expected a shortcut text or a list of shortcut texts";
    if (value.is_string()) return std::vector<std::string>{value.get<std::string>()};
    if (!value.is_array()) return platform::Refusal{"invalid type: " + platform::describe_unexpected(value) + expected};
    std::vector<std::string> texts;
    for (const auto& item : value) {
        if (!item.is_string()) return platform::Refusal{"invalid type: " + platform::describe_unexpected(item) + expected};
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

}  // namespace

platform::ArgResult<std::vector<std::string>> read_shortcut_texts(const platform::Call& call) {
    return platform::read_call_arg_with<std::vector<std::string>>(call, "shortcuts", shortcut_texts);
}

platform::ArgResult<std::string> read_channel_id(const platform::Call& call) {
    return platform::read_call_arg_with<std::string>(call, "handler", values::channel_id);
}

// For example, channel "7" gives the event name "global-shortcut-7".
std::string shortcut_event_name(const std::string& channel) { return "global-shortcut-" + channel; }

}  // namespace plugins::global_shortcut
