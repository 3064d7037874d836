#pragma once
// Values that travel in the calls of the plug-ins: resource ids, the channel ids under which
// pages hear of events, and options. Bytes travel as Base64 text (platform/base64.hpp); texts
// from the disk or the network go through platform::to_well_formed_utf8 before they go into a
// JSON answer.

#include <string>
#include <string_view>

#include "platform/call.hpp"
#include "platform/resources.hpp"

namespace plugins::values {

// The argument `key` as a resource id: a JSON integer from 0 to 2^32 - 1.
platform::ArgResult<platform::ResourceId> read_rid(const platform::Call& call, std::string_view key = "rid");

// A channel id under which the calling page listens for a plug-in's events. It becomes part of
// an event name, so it is kept to plain characters: a non-negative integer (as its digits), or
// 1 to 64 letters, digits, "-" and "_".
platform::Conversion<std::string> channel_id(const platform::Json& value);

// The optional argument `key`: absent or null gives an empty JSON object; anything but an
// object is refused.
platform::ArgResult<platform::Json> read_options(const platform::Call& call, std::string_view key = "options");

}  // namespace plugins::values
