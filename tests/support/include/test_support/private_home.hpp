#pragma once
// The home a program started by a test gets, so that it reads and writes nothing of the user's:
// HOME and the XDG base folders, all inside one folder of the test's.

#include <filesystem>
#include <map>
#include <string>

namespace test_support {

// The variables that put the program's home in `root` (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR). The runtime folder is made here, readable
// by its owner only, since the program expects it to exist; the others it makes itself.
std::map<std::string, std::string> private_home(const std::filesystem::path& root);

}  // namespace test_support
