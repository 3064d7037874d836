#include "event_outbox.hpp"

namespace platform::gtk {

using std::chrono::steady_clock;

EventOutbox::EventOutbox(EventLoop& loop, Deliver deliver, std::chrono::microseconds frame)
    : loop_(loop), deliver_(std::move(deliver)), frame_(frame), alarm_(loop, [this] {
          unsigned plan;
          {
              std::lock_guard lock(mutex_);
              plan = alarm_plan_;
          }
          flush_as_planned(plan);
      }) {}

void EventOutbox::send(EventDelivery delivery) {
    bool now;
    unsigned plan;
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(delivery));
        now = plan_flush_locked(plan);
    }
    if (now) flush_now_or_post(plan);
}

void EventOutbox::send_all(std::vector<EventDelivery>& deliveries) {
    if (deliveries.empty()) return;
    bool now;
    unsigned plan;
    {
        std::lock_guard lock(mutex_);
        for (auto& delivery : deliveries) waiting_.push_back(std::move(delivery));
        now = plan_flush_locked(plan);
    }
    deliveries.clear();
    if (now) flush_now_or_post(plan);
}

bool EventOutbox::plan_flush_locked(unsigned& plan) {
    // The flush already planned takes these events along: no wake-up of the loop for them.
    if (flush_planned_) return false;
    flush_planned_ = true;
    plan = ++plan_;
    const auto due = last_flush_ + frame_;
    if (due <= steady_clock::now()) return true;
    // A batch never leaves less than a frame after the one before.
    alarm_plan_ = plan_;
    alarm_.set(due);
    return false;
}

void EventOutbox::flush_now_or_post(unsigned plan) {
    if (loop_.on_loop_thread()) {
        flush();
        return;
    }
    loop_.post([this, plan] { flush_as_planned(plan); });
}

void EventOutbox::flush_as_planned(unsigned plan) {
    {
        std::lock_guard lock(mutex_);
        if (!flush_planned_ || plan != plan_) return;
        // A flush planned while the last hand-over was still under way counts its frame from that
        // hand-over's end: it waits for the rest of the frame.
        const auto due = last_flush_ + frame_;
        if (!waiting_.empty() && steady_clock::now() < due) {
            alarm_plan_ = ++plan_;
            alarm_.set(due);
            return;
        }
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
        // The spare buffer takes the place of the waiting one, which goes out.
        batch.swap(waiting_);
        waiting_.swap(spare_);
        last_flush_ = steady_clock::now();
    }
    deliver_(batch);
    batch.clear();
    std::lock_guard lock(mutex_);
    // The frame runs from the end of the hand-over, so that a slow hand-over never lets the next
    // batch follow it closer than a frame.
    last_flush_ = steady_clock::now();
    // Kept for the next turn, unless a flush within the delivery left a spare already.
    if (spare_.capacity() < batch.capacity()) spare_.swap(batch);
    // While events flow, the next frame's flush is planned here, on the loop, where setting the
    // alarm costs no wake-up of it; the sender then finds it planned. It is the flush a send
    // within the frame would plan, and one that finds nothing waiting plans no other. A flush
    // already due (no frame at all) goes on the alarm at once rather than being left unplanned.
    if (!flush_planned_) {
        unsigned plan;
        if (plan_flush_locked(plan)) {
            alarm_plan_ = plan;
            alarm_.set(steady_clock::now());
        }
    }
}

}  // namespace platform::gtk
