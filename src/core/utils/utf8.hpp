#pragma once
// UTF-8 checks for text that comes from outside the program (files, environment, paths).

#include <string>
#include <string_view>

namespace quenda {

// True when `bytes` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD, for writing diagnostics.
std::string to_utf8_lossy(std::string_view bytes);

}  // namespace quenda
