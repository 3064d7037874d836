// Events to the pages. Emitting never waits: the delivery is queued on the event loop, so the
// input listener's hook returns at once.

#include "core/app_state.hpp"
#include "core/loop.hpp"
#include "platform/events.hpp"

namespace platform {

namespace {

Status emit(const AppHandle& app, EventDelivery delivery) {
    if (!app.valid()) return make_error("no application to emit to");
    auto state = app.shared_state();
    detail::post_to_loop(*state, [state, delivery = std::move(delivery)] { state->backend->deliver_event(delivery); });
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
