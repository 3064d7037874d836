#pragma once
// One international domain label to ASCII ("bücher" -> "xn--bcher-kva"), as UTS #46 does it
// for URLs: non-transitional, hyphens anywhere, symbols and punctuation allowed.

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform::url_detail {

// `label` is well-formed UTF-8 holding a non-ASCII code point, or an ASCII label that starts
// with "xn--" (lower case). No "." inside.
Result<std::string> label_to_ascii(std::string_view label);

}  // namespace platform::url_detail
