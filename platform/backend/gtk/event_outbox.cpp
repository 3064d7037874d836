#include "event_outbox.hpp"

namespace platform::gtk {

using std::chrono::ceil;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

EventOutbox::EventOutbox(EventLoop& loop, Deliver deliver, std::chrono::microseconds frame)
    : loop_(loop), deliver_(std::move(deliver)), frame_(frame) {}

void EventOutbox::send(EventDelivery delivery) {
    steady_clock::duration wait{};
    unsigned plan;
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(delivery));
        // The flush already planned takes this event along: no wake-up of the loop for it.
        if (flush_planned_) return;
        flush_planned_ = true;
        plan = ++plan_;
        const auto due = last_flush_ + frame_;
        const auto now = steady_clock::now();
        if (due > now) wait = due - now;
    }
    if (wait > steady_clock::duration::zero()) {
        // Rounded up: a batch never leaves less than a frame after the one before.
        loop_.post_after(ceil<milliseconds>(wait), [this, plan] { flush_as_planned(plan); });
    } else if (loop_.on_loop_thread()) {
        flush();
    } else {
        loop_.post([this, plan] { flush_as_planned(plan); });
    }
}

void EventOutbox::flush_as_planned(unsigned plan) {
    {
        std::lock_guard lock(mutex_);
        if (!flush_planned_ || plan != plan_) return;
    }
    flush();
}

void EventOutbox::flush() {
    std::vector<EventDelivery> batch;
    {
        std::lock_guard lock(mutex_);
        flush_planned_ = false;
        // Nothing handed over: the next event need not wait for a frame.
        if (waiting_.empty()) return;
        batch.swap(waiting_);
        last_flush_ = steady_clock::now();
    }
    deliver_(std::move(batch));
}

}  // namespace platform::gtk
