#pragma once
// The work behind the notification plug-in's calls that waits for the notification service:
// showing, closing, asking whether a service answers. Its methods block for a D-Bus round trip
// and run on threads of the blocking pool, never on the event-loop thread. It also follows
// the service's signals, keeps the registry of open notifications up to date and tells the
// pages that registered a listener.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "channel_book.hpp"
#include "notification_bus.hpp"
#include "notification_icon.hpp"
#include "notification_options.hpp"
#include "notification_registry.hpp"
#include "platform/app.hpp"
#include "platform/call.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"

namespace plugins::notification {

// The events a page may ask for with register_listener, and the names they are emitted under
// (to the web view that registered).
inline constexpr const char* action_event = "actionPerformed";
inline constexpr const char* shown_event = "notification";
inline constexpr const char* action_event_name = "notification://action-performed";
inline constexpr const char* shown_event_name = "notification://notification";

class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();

    // Once the application exists: events go to its pages, notifications carry its name.
    void attach(const platform::AppHandle& app);

    ChannelBook& channels() { return channels_; }

    // Shows one notification for the caller; the page's id for it.
    platform::Result<std::int64_t> show(const NotificationRequest& request, const platform::CallSource& source);
    // Whether a notification service answers on the session bus; its error text when not.
    platform::Status service_answers();
    // Closes the caller's open notifications with these ids (all it may see when none are
    // named). Ids it may not see, or that are closed already, are passed over.
    platform::Status close(const Owner& caller, const std::optional<std::vector<std::int64_t>>& ids);
    // The caller's open notifications.
    platform::Json open_notifications(const Owner& caller) const;

    // register_listener: `event` is one of action_event and shown_event.
    platform::Status add_listener(const Owner& caller, const std::string& event);

private:
    void closed_by_service(std::uint32_t service_id);
    void action_invoked(std::uint32_t service_id, const std::string& action);
    void tell_listeners(const std::string& event, const Owner& owner, const platform::Json& payload);
    void discard_icon(const ShownNotification& notification);

    ChannelBook channels_;
    NotificationRegistry registry_;
    IconFolder icons_;

    mutable std::mutex mutex_;  // the two fields below
    platform::WeakAppHandle app_;
    std::string app_name_ = "Quenda";
    struct Listener {
        Owner owner;
        std::string event;
    };
    std::vector<Listener> listeners_;

    // Last: its signal thread ends before the parts above go.
    std::unique_ptr<NotificationBus> bus_;
};

}  // namespace plugins::notification
