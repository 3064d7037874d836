/*
 * Keeps two tallies per web view under one mutex: a token bucket that refills with elapsed time,
 * and a count of calls waiting for the service, raised and lowered in pairs.
 */
#include "call_limits.hpp"

#include <algorithm>

namespace plugins::notification {

bool CallLimits::take_notifications(const std::string& webview, int count, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Allowance& allowance = allowances_[webview];
    // A first call starts from a full bucket; otherwise tokens return by time, e.g. 0 tokens and
    // 2.5 s later gives 2.5, capped at burst; a now before the last update adds nothing.
    if (allowance.started) {
        double seconds = std::chrono::duration<double>(now - allowance.updated).count();
        allowance.tokens = std::min(burst, allowance.tokens + std::max(0.0, seconds) * per_second);
    }
    allowance.started = true;
    allowance.updated = now;
    // All or none: asking for 3 with 2.5 tokens fails and takes nothing, though the refill is
    // kept.
    if (allowance.tokens < count) return false;
    allowance.tokens -= count;
    return true;
}

bool CallLimits::begin_waiting(const std::string& webview) {
    std::lock_guard lock(mutex_);
    int& waiting = waiting_[webview];
    if (waiting >= max_waiting) return false;
    ++waiting;
    return true;
}

void CallLimits::end_waiting(const std::string& webview) {
    std::lock_guard lock(mutex_);
    auto found = waiting_.find(webview);
    if (found == waiting_.end()) return;
    // At zero the entry goes, so only web views with waiting calls stay in the map.
    if (--found->second <= 0) waiting_.erase(found);
}

}  // namespace plugins::notification
