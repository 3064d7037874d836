#pragma once
// The desktop's notification service (org.freedesktop.Notifications) on the session bus, reached
// through GDBus on a private connection of our own, so the address is read when the first call
// needs it and a bus that went away is dialled again on the next call.
//
// Calls block the calling thread (a thread of the blocking pool) for one round trip. The
// service's signals arrive on a thread of this object's own, which runs the connection's
// signal subscriptions; the handlers are called there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.hpp"

namespace plugins::notification {

// One Notify call. Texts may hold anything: they are made valid UTF-8 before they go out.
struct BusNotification {
    std::string app_name;
    std::uint32_t replaces_id = 0;
    std::string app_icon;  // a file:// URI, an icon theme name, or empty
    std::string summary;
    std::string body;      // plain text; escaped here when the service reads the body as markup
    std::vector<std::pair<std::string, std::string>> actions;  // (key, label)
    bool suppress_sound = false;
};

struct ServerInformation {
    std::string name;
    std::string vendor;
    std::string version;
    std::string spec_version;
};

struct BusSignals {
    // NotificationClosed(id, reason): 1 expired, 2 dismissed by the user, 3 closed by a call, 4 other.
    std::function<void(std::uint32_t id, std::uint32_t reason)> closed;
    // ActionInvoked(id, action key); "default" is a click on the notification itself.
    std::function<void(std::uint32_t id, std::string action)> action_invoked;
};

class NotificationBus {
public:
    explicit NotificationBus(BusSignals signals);
    // No signal handler runs once this returns.
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // Asks the service who it is: the test of whether a notification service answers at all.
    platform::Result<ServerInformation> server_information();
    // Shows (or replaces) a notification; the service's id for it.
    platform::Result<std::uint32_t> notify(const BusNotification& notification);
    // Closes a notification by the service's id.
    platform::Status close(std::uint32_t id);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plugins::notification
