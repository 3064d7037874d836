#pragma once
// The host of a URL: "[...]" is an IPv6 address; for special schemes a domain (percent-decoded,
// taken to ASCII, and an IPv4 address when its last label is a number); for other schemes an
// opaque host, kept as written with controls and non-ASCII percent-encoded.

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform::url_detail {

// `input` is well-formed UTF-8, empty only for an opaque host. The result is the host's
// serialisation.
Result<std::string> parse_host(std::string_view input, bool is_opaque);

}  // namespace platform::url_detail
