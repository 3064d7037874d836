#pragma once
// The notifications this process has shown and that are not closed yet: the page's id for each,
// the notification service's id, and the page that showed it. A site sees and closes only what
// its own web view showed; the application's own pages see everything.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "notification_options.hpp"
#include "platform/call.hpp"
#include "platform/json.hpp"

namespace plugins::notification {

// Who showed a notification (or asks about them).
struct Owner {
    bool own_page = true;
    std::string webview_label;
    std::string origin;  // of a remote page's address

    static Owner of(const platform::CallSource& source);
    // Whether this caller may see and close what `owner` showed.
    bool may_see(const Owner& owner) const;
};

struct ShownNotification {
    std::int64_t id = 0;             // the id the pages use
    std::uint32_t service_id = 0;    // the notification service's id
    Owner owner;
    NotificationRequest request;
    std::filesystem::path icon_file;  // a downloaded icon, removed once the notification is gone

    // What get_active and get_pending answer for it.
    platform::Json to_json() const;
};

class NotificationRegistry {
public:
    // More than this many open notifications are not tracked: the oldest is forgotten.
    static constexpr std::size_t max_tracked = 1000;

    std::int64_t next_id();

    // Records a notification the service now shows. Gives back what leaves the registry with it
    // (forgotten old entries, or the notification itself when the service has closed it already)
    // so their icons can go.
    std::vector<ShownNotification> add(ShownNotification notification);

    // The open notification of this page with this tag, which a new one with the tag replaces.
    std::optional<ShownNotification> find_tag(const Owner& owner, const std::string& tag) const;
    std::optional<ShownNotification> find_service_id(std::uint32_t service_id) const;

    // Removes by page id; nothing when there is none.
    std::optional<ShownNotification> take(std::int64_t id);
    // The service closed a notification. One not known yet (its Notify answer is still on the
    // way) is remembered for a few seconds, so it is not recorded as open afterwards.
    std::optional<ShownNotification> closed_by_service(std::uint32_t service_id);

    // What this caller may see, oldest first.
    std::vector<ShownNotification> visible_to(const Owner& viewer) const;

private:
    using Clock = std::chrono::steady_clock;
    void forget_old_closings(Clock::time_point now);

    mutable std::mutex mutex_;
    std::int64_t next_id_ = 1;
    std::map<std::int64_t, ShownNotification> shown_;  // by page id; ids grow, so oldest first
    std::deque<std::pair<std::uint32_t, Clock::time_point>> early_closings_;
};

}  // namespace plugins::notification
