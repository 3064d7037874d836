#pragma once
// Keys and signatures made by Debian's minisign tool, in a folder of the test's own.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// Runs a program with these arguments (no shell) and gives its exit status.
int run_program(const std::vector<std::string>& argv);

struct MinisignKeys {
    std::filesystem::path public_file;
    std::filesystem::path secret_file;
    std::string public_text;  // the two-line public key text
};

// A new key pair without a password (minisign -G -W).
MinisignKeys make_minisign_keys(const std::filesystem::path& folder, const std::string& name);

// The .minisig text of the file, pre-hashed ("ED") or legacy ("Ed", minisign -l).
std::string minisign_sign(const MinisignKeys& keys, const std::filesystem::path& file, bool legacy);

}  // namespace test_support
