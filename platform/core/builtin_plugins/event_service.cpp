// "event:emit" and "event:emit_to": a page sends an event to every page, or to one label.
// Listening is the page library's own business; "listen" and "unlisten" are answered so that a
// page that asks is not left waiting.

#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "platform/events.hpp"

namespace platform::detail {

namespace {

class EventService : public Plugin {
public:
    std::string name() const override { return "event"; }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "emit" || operation == "emit_to") {
            std::optional<std::string> target;
            if (operation == "emit_to") {
                target = take_string(call, "target");
                if (!target) return true;
            }
            auto event = take_string(call, "event");
            if (!event) return true;
            if (event->empty()) {
                reject_call(std::move(call), "an event needs a name");
                return true;
            }
            Json payload = nullptr;
            if (const auto* args = std::get_if<Json>(&call.payload()); args && args->is_object()) {
                if (auto found = args->find("payload"); found != args->end()) payload = *found;
            }
            Status sent = target ? emit_event_to(call.app(), *target, *event, payload)
                                 : emit_event(call.app(), *event, payload);
            if (sent) resolve_call(std::move(call), nullptr);
            else reject_call(std::move(call), sent.error());
            return true;
        }
        if (operation == "listen" || operation == "unlisten") {
            resolve_call(std::move(call), nullptr);
            return true;
        }
        return false;
    }
};

}  // namespace

PluginPtr event_service() { return std::make_shared<EventService>(); }

}  // namespace platform::detail
