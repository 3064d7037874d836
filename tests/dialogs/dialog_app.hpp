#pragma once
// A headless application with the dialog, clipboard and file-system plug-ins and the
// application's own grants, in a private home folder (HOME and the XDG homes under a fresh
// temporary folder), with its dialogs answered from a queue file the test fills.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "headless/headless.hpp"
#include "platform/json.hpp"

namespace dialog_tests {

namespace fs = std::filesystem;
using platform::Json;

// Sets environment variables for as long as it lives and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment();
    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);
    std::map<std::string, std::optional<std::string>> saved_;
};

class DialogApp {
public:
    // `answers`: whether QUENDA_TEST_DIALOG_ANSWERS names the queue file.
    explicit DialogApp(bool answers = true);
    ~DialogApp();

    const fs::path& home() const { return home_; }
    fs::path documents() const { return home_ / "Documents"; }

    // The queue of answers the dialogs take from, and the requests they answered so far.
    void queue(const Json& answers);
    Json queued() const;
    Json requests() const;

    // Adds a remote page (a site in a webapp window) to window "main".
    void add_remote_page(const std::string& label = "site");
    // Adds a second own page (a webapp window's toolbar) in a window of its own.
    void add_toolbar_window(const std::string& window_label);

    // The page calls and waits for the answer (at most 20 seconds).
    platform::headless::PageAnswer call(const std::string& command, Json args, const std::string& webview = "main");
    Json value(const std::string& command, Json args, const std::string& webview = "main");
    std::string rejection(const std::string& command, Json args, const std::string& webview = "main");
    // Whether the file-system plug-in lets the page read the path (fs:exists passes the scope).
    bool admitted(const fs::path& path);

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }

private:
    fs::path root_;
    fs::path home_;
    fs::path answers_;
    ScopedEnvironment environment_;
    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
};

void write_file(const fs::path& path, const std::string& bytes);

}  // namespace dialog_tests
