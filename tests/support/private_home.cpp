#include "test_support/private_home.hpp"

namespace test_support {

namespace fs = std::filesystem;

// Builds an environment map that points HOME and the XDG base directories into root. Only runtime
// is created, with owner-only rights, because XDG_RUNTIME_DIR must be private to its user.
std::map<std::string, std::string> private_home(const fs::path& root) {
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    return {
        {"HOME", root.string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_CACHE_HOME", (root / "cache").string()},
        {"XDG_STATE_HOME", (root / "state").string()},
        {"XDG_RUNTIME_DIR", (root / "runtime").string()},
    };
}

}  // namespace test_support
