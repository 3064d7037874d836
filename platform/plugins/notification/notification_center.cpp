/*
 * Turns a page's notification requests into Notify calls and keeps what was shown, so it can be
 * replaced, closed, listed and reported back. show checks the caller's channel and action type in
 * ChannelBook, resolves the icon (a web icon is downloaded to a file), and looks for a shown
 * notification with the same tag. Only after the bus accepts does it register the new entry and
 * drop the replaced one. Service signals arrive on the bus thread through the lambdas set up in
 * the constructor; they update the registry, and listeners are told by a task spawned off that
 * thread. `mutex_` guards the app handle, app name and listener list.
 */
#include "notification_center.hpp"

#include <algorithm>
#include <unordered_set>

#include "platform/app_builder.hpp"
#include "platform/events.hpp"
#include "platform/runtime.hpp"

namespace plugins::notification {

using platform::Json;

NotificationCenter::NotificationCenter() {
    BusSignals signals;
    // The lambdas capture `this` and run on the bus's signal thread, which is why the destructor
    // resets bus_ before any other member goes.
    signals.closed = [this](std::uint32_t id, std::uint32_t) { closed_by_service(id); };
    signals.action_invoked = [this](std::uint32_t id, std::string action) { action_invoked(id, action); };
    bus_ = std::make_unique<NotificationBus>(std::move(signals));
}

NotificationCenter::~NotificationCenter() {
    // No signal may reach the parts of this object while they go.
    bus_.reset();
}

void NotificationCenter::attach(const platform::AppHandle& app) {
    std::lock_guard lock(mutex_);
    app_ = platform::WeakAppHandle(app);
    const std::string& product = platform::app_context(app).config.product_name;
    // An empty product name keeps the app name set before.
    if (!product.empty()) app_name_ = product;
}

platform::Result<std::int64_t> NotificationCenter::show(const NotificationRequest& request,
                                                        const platform::CallSource& source) {
    BusNotification message;
    Owner owner = Owner::of(source);
    // Channel and action type are looked up only in the caller's own book, so a page cannot name
    // another owner's.
    if (!request.channel_id.empty() && !channels_.has_channel(owner, request.channel_id))
        return platform::make_error("no notification channel \"" + request.channel_id +
                                    "\"; create it with create_channel first");
    if (!request.action_type_id.empty()) {
        auto actions = channels_.actions_of(owner, request.action_type_id);
        if (!actions)
            return platform::make_error("no action type \"" + request.action_type_id +
                                        "\"; register it with register_action_types first");
        for (const auto& action : *actions) message.actions.emplace_back(action.id, action.title);
    }

    std::filesystem::path icon_file;
    IconSource icon = choose_icon(request.icon, source);
    if (icon.kind == IconSource::Kind::web) {
        // A notification without its picture is better than none.
        if (auto file = icons_.download(icon.value)) {
            icon_file = *file;
            message.app_icon = icon_for_service(IconSource::Kind::file, icon_file.string());
        }
    } else {
        message.app_icon = icon_for_service(icon.kind, icon.value);
    }

    // A shown notification with the same tag for this owner lends its service id as replaces_id,
    // so the service updates that notification in place.
    auto replaced = registry_.find_tag(owner, request.tag);
    {
        std::lock_guard lock(mutex_);
        message.app_name = app_name_;
    }
    message.replaces_id = replaced ? replaced->service_id : 0;
    message.summary = request.title;
    message.body = request.body;
    message.suppress_sound = request.silent;

    auto service_id = bus_->notify(message);
    if (!service_id) {
        // The downloaded file belongs to no registry entry yet, so it is removed here; the
        // replaced entry stays registered.
        if (!icon_file.empty()) icons_.discard(icon_file);
        return platform::make_error(service_id.error());
    }
    if (replaced) {
        // The old entry leaves the registry only after the service has accepted its replacement,
        // and its icon file goes with it.
        if (auto old = registry_.take(replaced->id)) discard_icon(*old);
    }

    ShownNotification shown;
    shown.id = registry_.next_id();
    shown.service_id = *service_id;
    shown.owner = owner;
    shown.request = request;
    shown.icon_file = icon_file;
    // payload and id are taken before `shown` is moved into the registry.
    Json payload = shown.to_json();
    std::int64_t id = shown.id;
    // add hands back the entries it pushed out; their icon files are removed.
    for (const auto& gone : registry_.add(std::move(shown))) discard_icon(gone);
    tell_listeners(shown_event, owner, payload);
    return id;
}

platform::Status NotificationCenter::service_answers() {
    auto information = bus_->server_information();
    if (!information) return platform::make_error(information.error());
    return platform::Status::success();
}

platform::Status NotificationCenter::close(const Owner& caller, const std::optional<std::vector<std::int64_t>>& ids) {
    // A page may name any number of ids: each is looked up once, not once per open notification.
    std::unordered_set<std::int64_t> wanted;
    // With no ids, every notification visible to the caller is closed; an empty list closes none.
    if (ids) wanted.insert(ids->begin(), ids->end());
    for (const auto& shown : registry_.visible_to(caller)) {
        if (ids && !wanted.contains(shown.id)) continue;
        // Taken first, so the service's NotificationClosed that follows finds nothing left to do.
        auto taken = registry_.take(shown.id);
        if (!taken) continue;  // the service closed it meanwhile
        if (auto closed = bus_->close(taken->service_id); !closed) {
            // A failed close puts the entry back so it stays listed, and the loop stops at that
            // first failure.
            for (const auto& gone : registry_.add(std::move(*taken))) discard_icon(gone);
            return closed;
        }
        discard_icon(*taken);
    }
    return platform::Status::success();
}

Json NotificationCenter::open_notifications(const Owner& caller) const {
    Json list = Json::array();
    for (const auto& shown : registry_.visible_to(caller)) list.push_back(shown.to_json());
    return list;
}

platform::Status NotificationCenter::add_listener(const Owner& caller, const std::string& event) {
    if (event != action_event && event != shown_event)
        return platform::make_error("unknown notification event \"" + event + "\"; use \"" + action_event +
                                    "\" or \"" + shown_event + "\"");
    std::lock_guard lock(mutex_);
    bool known = std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& listener) {
        // A listener with the same event and the same three owner fields is already known, so
        // repeated calls never multiply events.
        return listener.event == event && listener.owner.own_page == caller.own_page &&
               listener.owner.webview_label == caller.webview_label && listener.owner.origin == caller.origin;
    });
    if (!known) listeners_.push_back({caller, event});
    return platform::Status::success();
}

void NotificationCenter::closed_by_service(std::uint32_t service_id) {
    if (auto closed = registry_.closed_by_service(service_id)) discard_icon(*closed);
}

void NotificationCenter::action_invoked(std::uint32_t service_id, const std::string& action) {
    // Runs on the bus signal thread; service ids missing from the registry are ignored, and
    // listeners get the registry id, not the service's.
    auto shown = registry_.find_service_id(service_id);
    if (!shown) return;
    tell_listeners(action_event, shown->owner, Json{{"id", shown->id}, {"actionId", action}});
}

void NotificationCenter::tell_listeners(const std::string& event, const Owner& owner, const Json& payload) {
    std::vector<std::string> targets;
    platform::WeakAppHandle app;
    {
        std::lock_guard lock(mutex_);
        app = app_;
        // Targets are gathered under the lock, filtered by may_see and deduplicated by web view
        // label, so each view gets an event once even when listeners of several owners share it.
        for (const auto& listener : listeners_)
            if (listener.event == event && listener.owner.may_see(owner) &&
                std::find(targets.begin(), targets.end(), listener.owner.webview_label) == targets.end())
                targets.push_back(listener.owner.webview_label);
    }
    if (targets.empty()) return;
    // Sent from a worker: the signal thread must never hold the last reference to the
    // application, whose end stops that very thread.
    std::string name = event == action_event ? action_event_name : shown_event_name;
    platform::spawn_task([app, targets = std::move(targets), name = std::move(name), payload] {
        auto running = app.lock();
        if (!running.valid()) return;
        // Emit results are ignored; if the application has ended, the task returns before sending
        // anything.
        for (const auto& target : targets) (void)platform::emit_event_to(running, target, name, payload);
    });
}

void NotificationCenter::discard_icon(const ShownNotification& notification) {
    if (!notification.icon_file.empty()) icons_.discard(notification.icon_file);
}

}  // namespace plugins::notification
