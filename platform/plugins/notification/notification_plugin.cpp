// The notification plug-in ("notification"): desktop notifications through the desktop's
// notification service on the session bus, and the page script that turns every web view's
// Notification interface into them. Remote pages may call these sixteen operations and no
// other, so every argument is checked here and a page's notifications are rate-limited.
//
// Calls and answers:
//   notify, show {options: {title, body?, icon?, tag?, silent?, channelId?, actionTypeId?}}
//                                    -> the notification's id (options may also be a text: the title)
//   batch {notifications: [options, ...]}          -> [id, ...]
//   is_permission_granted                           -> true
//   request_permission, permission_state            -> "granted"
//   check_permissions                               -> {display: "granted"}
//       (permission is "granted" when a notification service answers; otherwise these calls
//        are rejected with the reason)
//   cancel, remove_active {notifications?: [id | {id}, ...]}  -> null; closes them (all when absent)
//   get_active, get_pending                         -> [{id, title, body, tag?, ...}, ...]
//       (nothing is ever scheduled here: pending and active are both what is shown and open)
//   create_channel {id, name, ...}, delete_channel {id}  -> null;  list_channels -> [channel, ...]
//       (each page has its own channels and action types: the application's own pages share
//        theirs, a site keeps its own per web view and origin)
//   register_action_types {types: [{id, actions: [{id, title}]}]}  -> null
//   register_listener {event: "actionPerformed" | "notification"}  -> null; the events then go to
//       the calling web view as "notification://action-performed" {id, actionId} and
//       "notification://notification" {id, title, body, ...}

#include <memory>

#include "call_limits.hpp"
#include "notification_center.hpp"
#include "page_script.hpp"
#include "platform/call_handoff.hpp"
#include "plugins/plugins.hpp"

namespace plugins {

namespace {

using platform::Call;
using platform::Json;
using namespace plugins::notification;

const char* const too_many_notifications =
    "too many notifications from this page: at most 5 at once, then 1 a second";

platform::Result<std::optional<std::vector<std::int64_t>>> read_ids(const Json& args) {
    using Ids = std::optional<std::vector<std::int64_t>>;
    const Json* list = args.is_object() && args.contains("notifications") ? &args["notifications"] : nullptr;
    if (!list || list->is_null()) return Ids();
    const char* const shape = "`notifications` must be a list of notification ids (numbers, or objects with `id`)";
    if (!list->is_array()) return platform::make_error(shape);
    std::vector<std::int64_t> ids;
    for (const Json& entry : *list) {
        const Json* id = entry.is_object() && entry.contains("id") ? &entry["id"] : &entry;
        if (!id->is_number_integer()) return platform::make_error(shape);
        ids.push_back(id->get<std::int64_t>());
    }
    return Ids(std::move(ids));
}

class NotificationPlugin : public platform::Plugin {
public:
    std::string name() const override { return "notification"; }

    platform::Status initialize(const platform::AppHandle& app) override {
        center_->attach(app);
        return platform::Status::success();
    }

    std::vector<std::string> page_scripts() const override { return {notification_page_script()}; }

    bool handle_call(const std::string& operation, Call& call) override {
        const Json* given = std::get_if<Json>(&call.payload());
        if (!given) {
            platform::reject_call(std::move(call), "notification calls take JSON arguments");
            return true;
        }
        const Json& args = *given;
        const std::string& webview = call.source().webview_label;

        if (operation == "notify" || operation == "show") {
            auto request = read_notification(notification_options(args));
            if (!request) return reject(call, request.error());
            if (!limits_->take_notifications(webview, 1)) return reject(call, too_many_notifications);
            return wait_for_service(call, [center = center_, request = *request, source = call.source()]()
                                              -> platform::Result<Json> {
                auto id = center->show(request, source);
                if (!id) return platform::make_error(id.error());
                return Json(*id);
            });
        }
        if (operation == "batch") {
            const Json* list = args.is_object() && args.contains("notifications") ? &args["notifications"] : nullptr;
            if (!list || !list->is_array()) return reject(call, "batch needs `notifications`, a list of notification options");
            // More than a page may ever show at once is refused unread.
            if (list->size() > static_cast<std::size_t>(CallLimits::burst)) return reject(call, too_many_notifications);
            std::vector<NotificationRequest> requests;
            for (std::size_t i = 0; i < list->size(); ++i) {
                auto request = read_notification((*list)[i]);
                if (!request) return reject(call, "notification " + std::to_string(i + 1) + ": " + request.error());
                requests.push_back(std::move(*request));
            }
            if (!limits_->take_notifications(webview, static_cast<int>(requests.size())))
                return reject(call, too_many_notifications);
            return wait_for_service(call, [center = center_, requests = std::move(requests), source = call.source()]()
                                              -> platform::Result<Json> {
                Json ids = Json::array();
                for (const auto& request : requests) {
                    auto id = center->show(request, source);
                    if (!id) return platform::make_error(id.error());
                    ids.push_back(*id);
                }
                return ids;
            });
        }
        if (operation == "is_permission_granted" || operation == "request_permission" ||
            operation == "permission_state" || operation == "check_permissions") {
            Json granted = operation == "is_permission_granted" ? Json(true)
                           : operation == "check_permissions"   ? Json{{"display", "granted"}}
                                                                : Json("granted");
            return wait_for_service(call, [center = center_, granted]() -> platform::Result<Json> {
                if (auto answers = center->service_answers(); !answers) return platform::make_error(answers.error());
                return granted;
            });
        }
        if (operation == "cancel" || operation == "remove_active") {
            auto ids = read_ids(args);
            if (!ids) return reject(call, ids.error());
            return wait_for_service(call, [center = center_, ids = *ids, caller = Owner::of(call.source())]()
                                              -> platform::Result<Json> {
                if (auto closed = center->close(caller, ids); !closed) return platform::make_error(closed.error());
                return Json(nullptr);
            });
        }
        if (operation == "get_active" || operation == "get_pending")
            return resolve(call, center_->open_notifications(Owner::of(call.source())));
        const Owner caller = Owner::of(call.source());
        if (operation == "create_channel") return answer(call, center_->channels().create_channel(caller, args));
        if (operation == "delete_channel") return answer(call, center_->channels().delete_channel(caller, args));
        if (operation == "list_channels") return resolve(call, center_->channels().list_channels(caller));
        if (operation == "register_action_types")
            return answer(call, center_->channels().register_action_types(caller, args));
        if (operation == "register_listener") {
            auto event = args.is_object() ? optional_text(args, "event", "register_listener")
                                          : platform::Result<std::optional<std::string>>(std::nullopt);
            if (!event) return reject(call, event.error());
            if (!*event) return reject(call, "register_listener needs `event`, a text");
            return answer(call, center_->add_listener(Owner::of(call.source()), **event));
        }
        return false;
    }

private:
    static bool reject(Call& call, const std::string& message) {
        platform::reject_call(std::move(call), message);
        return true;
    }
    static bool resolve(Call& call, Json value) {
        platform::resolve_call(std::move(call), std::move(value));
        return true;
    }
    static bool answer(Call& call, const platform::Status& status) {
        if (!status) return reject(call, status.error());
        return resolve(call, nullptr);
    }

    // Runs work that waits for the notification service on the blocking pool and answers
    // from there; a page may have only a few such calls waiting at once.
    template <class Work>
    bool wait_for_service(Call& call, Work work) {
        std::string webview = call.source().webview_label;
        if (!limits_->begin_waiting(webview))
            return reject(call, "too many notification calls from this page are waiting for the notification service");
        platform::answer_from_blocking_pool(std::move(call), [work = std::move(work), limits = limits_, webview](const Call&) {
            platform::Result<Json> result = work();
            limits->end_waiting(webview);
            return result;
        });
        return true;
    }

    std::shared_ptr<NotificationCenter> center_ = std::make_shared<NotificationCenter>();
    std::shared_ptr<CallLimits> limits_ = std::make_shared<CallLimits>();
};

}  // namespace

platform::PluginPtr notification_plugin() { return std::make_shared<NotificationPlugin>(); }

}  // namespace plugins
