#pragma once
// Values that travel in the calls of the plug-ins: resource ids, the channel ids under which
// pages hear of events, and bytes (as Base64 text, so a call stays one JSON value). Texts from the disk or the network go
// through platform::to_well_formed_utf8 before they go into a JSON answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Standard Base64 with padding (RFC 4648, section 4).
std::string encode_base64(const std::uint8_t* data, std::size_t size);
inline std::string encode_base64(std::string_view bytes) {
    return encode_base64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
// Strict decoding: only the alphabet, padding only at the end, length a multiple of four.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace plugins::values
