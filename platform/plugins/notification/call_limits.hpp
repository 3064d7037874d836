#pragma once
// Limits per web view, so that one page cannot flood the desktop or the plug-in: a page shows at
// most `burst` notifications at once and then one a second (a token bucket), and has at most
// `max_waiting` calls waiting for the notification service at a time.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace plugins::notification {

class CallLimits {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double burst = 5;
    static constexpr double per_second = 1;
    static constexpr int max_waiting = 8;

    // Takes `count` notifications from the web view's allowance, all or none.
    bool take_notifications(const std::string& webview, int count, Clock::time_point now = Clock::now());

    // A call that waits for the service starts; false when the web view has too many waiting.
    bool begin_waiting(const std::string& webview);
    void end_waiting(const std::string& webview);

private:
    struct Allowance {
        double tokens = burst;
        Clock::time_point updated;
        bool started = false;
    };
    std::mutex mutex_;
    std::map<std::string, Allowance> allowances_;
    std::map<std::string, int> waiting_;
};

}  // namespace plugins::notification
