/*
 * Reads and writes whole files as raw bytes; binary mode keeps line ends as they are, and
 * write_file first makes any missing parent folders and then replaces the old content.
 */
#include "test_support/files.hpp"

#include <fstream>
#include <sstream>

namespace test_support {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that did not open gives nothing to copy, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace test_support
