#include "platform/call_handoff.hpp"

#include <memory>

namespace platform {

void answer_call(Call&& call, Result<Json> result) {
    if (result) resolve_call(std::move(call), std::move(*result));
    else reject_call(std::move(call), result.error());
}

void answer_call(Call&& call, const Status& status) {
    if (status) resolve_call(std::move(call), nullptr);
    else reject_call(std::move(call), status.error());
}

void hand_over_call(Call&& call, const std::function<void(Task)>& post, std::function<void(Call)> serve) {
    // The task may be copied on its way; all copies share the one call, which goes with the last.
    auto held = std::make_shared<Call>(std::move(call));
    post([held, serve = std::move(serve)] { serve(std::move(*held)); });
}

CallReply answer_later(Call&& call) {
    auto held = std::make_shared<Call>(std::move(call));
    // A call answered once has no reply channel left, so a second result goes nowhere.
    return [held](Result<Json> result) { answer_call(std::move(*held), std::move(result)); };
}

}  // namespace platform
