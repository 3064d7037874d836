#pragma once
// Which addresses a page may hand to the system to open: web pages and mail addresses only.
// Anything else (a local file, a script URL, a program, a bare word) could make the system run
// something the user never chose, so it is refused.

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace plugins {

// The address in its parsed, serialised form, ready to pass as one argument, or why it is
// refused.
platform::Result<std::string> openable_address(std::string_view text);

}  // namespace plugins
