#pragma once
// Events that the calling thread emits while a HeldEmits of its application lives are held and
// go to the backend in one step when it ends, oldest first: the input listener hands a burst of
// pointer moves over with one lock of the backend's outbox rather than one per move.

#include <vector>

#include "core/backend.hpp"

namespace platform::detail {

struct AppState;

class HeldEmits {
public:
    explicit HeldEmits(AppState& app);
    // Sends what was held.
    ~HeldEmits();
    HeldEmits(const HeldEmits&) = delete;
    HeldEmits& operator=(const HeldEmits&) = delete;

    // False when no HeldEmits of `app` lives on the calling thread: the event is the caller's
    // to send.
    static bool hold(const AppState& app, EventDelivery& delivery);

private:
    AppState& app_;
    bool holding_;  // false for one made while another of the thread already holds
};

}  // namespace platform::detail
