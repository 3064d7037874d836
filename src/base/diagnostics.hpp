#pragma once
// The native host's diagnostics: whole lines on standard output or standard error. Lines come
// from several threads (the event loop, the input listener, command tasks), so each is written
// in one piece and flushed at once.

#include <string_view>

namespace quenda {

void print_line(std::string_view text);        // standard output
void print_error_line(std::string_view text);  // standard error

}  // namespace quenda
