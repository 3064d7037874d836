#pragma once
// The percent-encode sets of the URL Standard and percent-decoding. Every function works on
// well-formed UTF-8, byte by byte: all sets hold every code point above U+007E, so encoding each
// byte of a code point's UTF-8 form is the same as UTF-8 percent-encoding the code point.

#include <string>
#include <string_view>

namespace platform::url_detail {

enum class EncodeSet {
    c0_control,     // opaque paths and opaque hosts
    fragment,
    query,          // queries of URLs with a non-special scheme
    special_query,  // queries of URLs with a special scheme: also "'"
    path,
    userinfo,
};

bool in_encode_set(unsigned char byte, EncodeSet set);

// Appends `text`, with every byte in `set` written as "%XX" (upper-case hex digits).
void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set);

// Every "%XX" with two hex digits becomes its byte; any other "%" stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace platform::url_detail
