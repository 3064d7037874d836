#pragma once
// Windows speaks UTF-16; the rest of the program speaks UTF-8.

#include <string>
#include <string_view>

namespace plugins::single_instance {

// Unpaired surrogates become U+FFFD.
std::string utf8_from_wide(std::wstring_view text);
std::wstring wide_from_utf8(std::string_view text);

}  // namespace plugins::single_instance
