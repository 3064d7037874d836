#pragma once
// A notification service for tests: owns org.freedesktop.Notifications on the session bus
// named by the address, answers Notify with ids 1, 2, 3, ..., records every call, closes on
// CloseNotification with the NotificationClosed signal as real services do, and sends the
// service's signals when a test asks.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace notification_tests {

struct NotifyCall {
    std::string app_name;
    std::uint32_t replaces_id = 0;
    std::string app_icon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;  // key, label, key, label, ...
    std::map<std::string, std::string> hints;  // name -> printed value
    std::uint32_t answered_id = 0;
};

class FakeNotificationService {
public:
    // `capabilities`: what GetCapabilities answers.
    FakeNotificationService(const std::string& bus_address, std::vector<std::string> capabilities = {"body", "actions"});
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    std::vector<NotifyCall> notify_calls() const;
    std::vector<std::uint32_t> close_calls() const;
    int information_calls() const;

    // The service closes a notification on its own (reason 2: the user dismissed it).
    void close_by_user(std::uint32_t id);
    // The user pressed an action button ("default": clicked the notification).
    void invoke_action(std::uint32_t id, const std::string& action);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace notification_tests
