#pragma once
// A headless application with the notification plug-in: window "main" (an own page), remote
// sites added as web views of their own, and the calls their pages make. The application's
// own commands are answered by a stand-in that records which reached it.

#include <atomic>
#include <memory>
#include <string>

#include "headless/headless.hpp"
#include "platform/json.hpp"

namespace notification_tests {

using platform::Json;

class NotificationApp {
public:
    NotificationApp();
    ~NotificationApp();

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }

    // Adds a remote page (a site's content web view) to window "main".
    void add_remote_page(const std::string& label, const std::string& url);

    // The page calls and waits for the answer (at most 20 seconds).
    platform::CallAnswer call(const std::string& command, Json args, const std::string& webview = "main");
    // The answer's value; a rejection fails the test and gives null.
    Json value(const std::string& command, Json args, const std::string& webview = "main");
    // The rejection text; a resolved call fails the test.
    std::string rejection(const std::string& command, Json args, const std::string& webview = "main");

    // How many calls reached the application's own command handler.
    int app_commands() const { return *app_commands_; }

private:
    std::shared_ptr<std::atomic<int>> app_commands_ = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
};

// Polls `condition` every 10 ms for at most 5 seconds.
bool eventually(const std::function<bool()>& condition);

}  // namespace notification_tests
