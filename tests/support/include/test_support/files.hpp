#pragma once
// Whole files read and written in one go; a file that cannot be read reads as empty.

#include <filesystem>
#include <string>

namespace test_support {

std::string read_file(const std::filesystem::path& path);
// Creates the folders above the file first.
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace test_support
