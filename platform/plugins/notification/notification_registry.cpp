/*
 * Keeps the notifications that are shown and open, keyed by the id the page sees, and decides
 * which caller may see which. Every method that touches the containers takes mutex_, so calls may
 * come from several threads. The service's close signal can arrive before add has recorded the
 * notification. In that case closed_by_service remembers the service id for five seconds, and add
 * hands back a notification whose id it finds there as gone instead of storing it.
 */
#include "notification_registry.hpp"

#include <algorithm>

#include "platform/url.hpp"

namespace plugins::notification {

namespace {
constexpr auto early_closing_memory = std::chrono::seconds(5);
}

Owner Owner::of(const platform::CallSource& source) {
    Owner owner;
    // A remote page's owner carries its origin. A page address that cannot be parsed gets "null",
    // so all such pages in one web view share one owner.
    owner.own_page = source.kind == platform::CallerKind::own_page;
    owner.webview_label = source.webview_label;
    if (!owner.own_page) {
        auto url = platform::Url::parse(source.page_url);
        owner.origin = url ? url->origin() : "null";
    }
    return owner;
}

bool Owner::may_see(const Owner& owner) const {
    if (own_page) return true;
    return !owner.own_page && owner.webview_label == webview_label && owner.origin == origin;
}

platform::Json ShownNotification::to_json() const {
    platform::Json json = {{"id", id}, {"title", request.title}, {"body", request.body}};
    if (!request.tag.empty()) json["tag"] = request.tag;
    if (!request.channel_id.empty()) json["channelId"] = request.channel_id;
    if (!request.action_type_id.empty()) json["actionTypeId"] = request.action_type_id;
    return json;
}

std::int64_t NotificationRegistry::next_id() {
    std::lock_guard lock(mutex_);
    return next_id_++;
}

// The caller must hold mutex_. Closings are appended with the current time, so the front is always
// the oldest, and the loop stops at the first entry younger than five seconds.
void NotificationRegistry::forget_old_closings(Clock::time_point now) {
    while (!early_closings_.empty() && now - early_closings_.front().second > early_closing_memory)
        early_closings_.pop_front();
}

std::vector<ShownNotification> NotificationRegistry::add(ShownNotification notification) {
    std::lock_guard lock(mutex_);
    std::vector<ShownNotification> gone;
    forget_old_closings(Clock::now());
    auto early = std::find_if(early_closings_.begin(), early_closings_.end(),
                              [&](const auto& closing) { return closing.first == notification.service_id; });
    if (early != early_closings_.end()) {
        early_closings_.erase(early);
        gone.push_back(std::move(notification));
        return gone;
    }
    std::int64_t id = notification.id;
    shown_[id] = std::move(notification);
    // Once there are more than max_tracked entries, entries are dropped from the front of shown_
    // and returned with the others in gone, so the caller still learns of each one.
    while (shown_.size() > max_tracked) {
        gone.push_back(std::move(shown_.begin()->second));
        shown_.erase(shown_.begin());
    }
    return gone;
}

std::optional<ShownNotification> NotificationRegistry::find_tag(const Owner& owner, const std::string& tag) const {
    if (tag.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (const auto& [id, shown] : shown_) {
        // Unlike may_see, a tag matches only for exactly the same owner, so an own page never
        // replaces a site's notification, nor a site another web view's.
        if (shown.request.tag == tag && shown.owner.own_page == owner.own_page &&
            shown.owner.webview_label == owner.webview_label && shown.owner.origin == owner.origin)
            return shown;
    }
    return std::nullopt;
}

std::optional<ShownNotification> NotificationRegistry::find_service_id(std::uint32_t service_id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, shown] : shown_)
        if (shown.service_id == service_id) return shown;
    return std::nullopt;
}

std::optional<ShownNotification> NotificationRegistry::take(std::int64_t id) {
    std::lock_guard lock(mutex_);
    auto found = shown_.find(id);
    if (found == shown_.end()) return std::nullopt;
    ShownNotification taken = std::move(found->second);
    shown_.erase(found);
    return taken;
}

std::optional<ShownNotification> NotificationRegistry::closed_by_service(std::uint32_t service_id) {
    std::lock_guard lock(mutex_);
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it->second.service_id != service_id) continue;
        ShownNotification taken = std::move(it->second);
        shown_.erase(it);
        return taken;
    }
    auto now = Clock::now();
    forget_old_closings(now);
    early_closings_.emplace_back(service_id, now);
    return std::nullopt;
}

std::vector<ShownNotification> NotificationRegistry::visible_to(const Owner& viewer) const {
    std::lock_guard lock(mutex_);
    std::vector<ShownNotification> visible;
    for (const auto& [id, shown] : shown_)
        if (viewer.may_see(shown.owner)) visible.push_back(shown);
    return visible;
}

}  // namespace plugins::notification
