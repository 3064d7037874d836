#pragma once
// A headless application with the store, file-system and HTTP plug-ins, in a private set of
// per-user directories (XDG_* under a fresh temporary folder), and the calls a page makes.

#include <filesystem>
#include <string>

#include "test_support/files.hpp"
#include "test_support/page_app.hpp"
#include "test_support/scoped_environment.hpp"
#include "test_support/temporary_folder.hpp"

namespace plugin_tests {

namespace fs = std::filesystem;
using platform::Json;
using test_support::read_file;
using test_support::wait_answer;
using test_support::write_file;

// A temporary folder that holds the XDG data, config, cache and state homes for as long as it
// lives; the variables are restored afterwards.
class TemporaryHomes {
public:
    TemporaryHomes();
    const fs::path& root() const { return folder_.path(); }
    // The application data directory of the test application.
    fs::path data_directory() const;

private:
    test_support::TemporaryFolder folder_{"quenda-plugins"};
    test_support::ScopedEnvironment environment_;
};

// The identifier of test_context(), under which the application directories are named.
inline constexpr const char* test_identifier = "app.quenda.test.app";

class PluginApp : public test_support::PageApp {
public:
    // `real_grants`: the application's own grant table instead of the test context's.
    explicit PluginApp(bool real_grants = true);
};

}  // namespace plugin_tests
