// Events to the pages. Emitting never waits: the backend queues the delivery for the event loop,
// so the input listener's hook returns at once.

#include "core/app_state.hpp"
#include "platform/events.hpp"

namespace platform {

namespace {

Status emit(const AppHandle& app, EventDelivery delivery) {
    if (!app.valid()) return make_error("no application to emit to");
    app.state().backend->send_event(std::move(delivery));
    return Status::success();
}

}  // namespace

Status emit_event(const AppHandle& app, const std::string& event, const Json& payload) {
    return emit(app, EventDelivery{event, payload, std::nullopt});
}

Status emit_event_to(const AppHandle& app, const std::string& target, const std::string& event, const Json& payload) {
    return emit(app, EventDelivery{event, payload, target});
}

}  // namespace platform
