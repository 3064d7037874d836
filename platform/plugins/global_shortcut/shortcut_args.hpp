#pragma once
// The arguments of the global-shortcut plug-in's page operations, read from a call with the
// bridge's refusal texts ("invalid args `shortcuts` for command `global-shortcut:register`: ...").

#include <string>
#include <vector>

#include "platform/call.hpp"

namespace plugins::global_shortcut {

// `shortcuts`: one shortcut text, or a list of them.
platform::ArgResult<std::vector<std::string>> read_shortcut_texts(const platform::Call& call);

// `handler`: the channel id under which the calling page listens for the reports. It becomes
// part of an event name, so it is kept to plain characters: a non-negative integer, or 1 to 64
// letters, digits, "-" and "_".
platform::ArgResult<std::string> read_channel_id(const platform::Call& call);

// The event that carries the reports of the shortcuts registered with this channel id.
std::string shortcut_event_name(const std::string& channel);

}  // namespace plugins::global_shortcut
