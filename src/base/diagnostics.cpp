/*
 * Appends a newline to the text, then writes the line with a single fwrite and flushes the stream
 * at once.
 */
#include "base/diagnostics.hpp"

#include <cstdio>
#include <string>

namespace quenda {

namespace {

void write_line(std::FILE* stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

void print_line(std::string_view text) { write_line(stdout, text); }
void print_error_line(std::string_view text) { write_line(stderr, text); }

}  // namespace quenda
