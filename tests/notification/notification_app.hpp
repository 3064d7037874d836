#pragma once
// A headless application with the notification plug-in: window "main" (an own page), remote
// sites added as web views of their own, and the calls their pages make. The application's
// own commands are answered by a stand-in that records which reached it.

#include <atomic>
#include <functional>
#include <memory>

#include "test_support/page_app.hpp"
#include "test_support/wait_until.hpp"

namespace notification_tests {

using platform::Json;

class NotificationApp : public test_support::PageApp {
public:
    NotificationApp();

    // How many calls reached the application's own command handler.
    int app_commands() const { return *app_commands_; }

private:
    std::shared_ptr<std::atomic<int>> app_commands_ = std::make_shared<std::atomic<int>>(0);
};

// Polls `condition` for at most 5 seconds.
inline bool eventually(const std::function<bool()>& condition) {
    return test_support::wait_until(condition, std::chrono::seconds(5));
}

}  // namespace notification_tests
