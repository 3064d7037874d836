#pragma once
// A headless application with the store, file-system and HTTP plug-ins, in a private set of
// per-user directories (XDG_* under a fresh temporary folder), and the calls a page makes.

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "headless/headless.hpp"
#include "platform/json.hpp"

namespace plugin_tests {

namespace fs = std::filesystem;
using platform::Json;

// A temporary folder that holds the XDG data, config, cache and state homes for as long as it
// lives; the variables are restored afterwards.
class TemporaryHomes {
public:
    TemporaryHomes();
    ~TemporaryHomes();
    const fs::path& root() const { return root_; }
    // The application data directory of the test application.
    fs::path data_directory() const;

private:
    fs::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// The identifier of test_context(), under which the application directories are named.
inline constexpr const char* test_identifier = "app.quenda.test.app";

class PluginApp {
public:
    // `real_grants`: the application's own grant table instead of the test context's.
    explicit PluginApp(bool real_grants = true);
    ~PluginApp();

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }
    const platform::AppHandle& handle() const { return handle_; }

    // Adds a second own page (the toolbar of a webapp window) to window "main".
    void add_toolbar_page(const std::string& label = "toolbar");
    // Adds a remote page (a site's content web view) to window "main".
    void add_remote_page(const std::string& label = "site", const std::string& url = "https://example.com/");

    // The page calls and waits for the answer (at most 20 seconds).
    platform::headless::PageAnswer call(const std::string& command, Json args, const std::string& webview = "main");
    // The answer's value; a rejection fails the test and gives null.
    Json value(const std::string& command, Json args, const std::string& webview = "main");
    // The rejection text; a resolved call fails the test.
    std::string rejection(const std::string& command, Json args, const std::string& webview = "main");

private:
    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
};

// Waits for a call's answer (at most 20 seconds).
platform::headless::PageAnswer wait_answer(std::future<platform::headless::PageAnswer>& answer, const std::string& what);

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes);

}  // namespace plugin_tests
