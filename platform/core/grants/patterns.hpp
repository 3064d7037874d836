#pragma once
// The pattern languages of the capability grants: glob patterns over labels and operation keys,
// and URL patterns over the addresses of pages and HTTP requests.

#include <optional>
#include <string_view>

#include "platform/url.hpp"

namespace platform::grants {

// "*" matches any run of characters (also none), "?" exactly one; everything else itself.
bool glob_matches(std::string_view pattern, std::string_view text);

// Whether the URL matches a pattern "<scheme>://<host>[:<port>]<path>": in scheme, host and port
// "*" matches any run of characters; in the path "*" matches within one segment and "**" across
// segments. A pattern without a port matches only URLs without one (the scheme's default port
// counts as none); query and fragment are not compared. None when the pattern cannot be read.
std::optional<bool> url_matches_pattern(std::string_view pattern, const Url& url);

}  // namespace platform::grants
