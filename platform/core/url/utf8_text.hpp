#pragma once
// UTF-8 as the URL parser meets it: input bytes that may be ill-formed, made well-formed once at
// the start so that every later step can work on bytes and still mean code points.

#include <string>
#include <string_view>

namespace platform::url_detail {

// `input` with every ill-formed sequence replaced by U+FFFD, the way a browser's UTF-8 decoder
// replaces it (one replacement character for each maximal ill-formed part). Well-formed input
// comes back unchanged.
std::string to_well_formed_utf8(std::string_view input);

}  // namespace platform::url_detail
