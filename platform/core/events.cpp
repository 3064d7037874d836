// Events to the pages. Emitting never waits: the backend queues the delivery for the event loop,
// so the input listener's hook returns at once.

#include "core/app_state.hpp"
#include "core/held_emits.hpp"
#include "platform/events.hpp"

namespace platform {

namespace detail {

namespace {

// The holder of this thread, and its store, kept from one holder to the next so that its room
// is reused.
thread_local const AppState* holding_app = nullptr;
thread_local std::vector<EventDelivery> held;

}  // namespace

HeldEmits::HeldEmits(AppState& app) : app_(app), holding_(holding_app == nullptr) {
    if (holding_) holding_app = &app;
}

HeldEmits::~HeldEmits() {
    if (!holding_) return;
    holding_app = nullptr;
    if (!held.empty()) app_.backend->send_events(held);
    held.clear();
}

bool HeldEmits::hold(const AppState& app, EventDelivery& delivery) {
    if (holding_app != &app) return false;
    held.push_back(std::move(delivery));
    return true;
}

}  // namespace detail

namespace {

Status emit(const AppHandle& app, EventDelivery delivery) {
    if (!app.valid()) return make_error("no application to emit to");
    if (!detail::HeldEmits::hold(app.state(), delivery)) app.state().backend->send_event(std::move(delivery));
    return Status::success();
}

}  // namespace

Status emit_event(const AppHandle& app, const std::string& event, Json payload) {
    return emit(app, EventDelivery{event, std::move(payload), std::nullopt});
}

Status emit_event_to(const AppHandle& app, const std::string& target, const std::string& event, Json payload) {
    return emit(app, EventDelivery{event, std::move(payload), target});
}

}  // namespace platform
