#pragma once
// UTF-8 checks and repairs for text that comes from outside the program (files, the network,
// the environment, another instance's arguments) before it goes into JSON or on the screen.
// Well-formed means: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut short.

#include <string>
#include <string_view>

namespace platform {

bool is_valid_utf8(std::string_view bytes);

// `bytes` with each maximal ill-formed part replaced by one U+FFFD, the way a browser's UTF-8
// decoder reads it. Well-formed input comes back unchanged.
std::string to_well_formed_utf8(std::string_view bytes);

// `bytes` with every byte that does not start a well-formed sequence replaced by a U+FFFD of
// its own, so that a broken sequence shows as many marks as it has bytes.
std::string to_utf8_lossy(std::string_view bytes);

}  // namespace platform
