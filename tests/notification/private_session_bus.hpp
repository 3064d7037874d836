#pragma once
// A session bus of the test's own: a dbus-daemon with a minimal configuration (no service
// files, so nothing is started on demand), stopped when this ends. While it lives,
// DBUS_SESSION_BUS_ADDRESS points at it.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace notification_tests {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

private:
    void start();
    void stop();

    std::filesystem::path folder_;
    std::string address_;
    pid_t pid_ = -1;
    std::optional<std::string> saved_address_;
};

}  // namespace notification_tests
