#pragma once
// Punycode (RFC 3492): the encoding that turns a Unicode label into the ASCII after "xn--".

#include <optional>
#include <string>
#include <string_view>

namespace platform::url_detail {

// nullopt when a value overflows (far beyond any real label).
std::optional<std::string> punycode_encode(std::u32string_view label);

// nullopt when `encoded` (without "xn--") is not valid Punycode.
std::optional<std::u32string> punycode_decode(std::string_view encoded);

}  // namespace platform::url_detail
