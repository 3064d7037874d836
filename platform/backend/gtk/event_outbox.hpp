#pragma once
// Events on their way from the host to the pages. Any thread may send one; the loop hands them
// to the pages in the order sent, in batches, at most once a frame: a pointer that moves a
// thousand times a second then costs each page about sixty crossings into its web process and
// the loop as many wake-ups, not a thousand. Nothing is merged, dropped or reordered: a batch
// holds every event sent since the one before. An event after a quiet spell of a frame or more
// goes out at once (on the loop thread, before send returns), and so does every waiting event
// when an answer to a page's call is about to go out.
//
// Steady traffic allocates nothing: the two buffers of waiting and delivered events take turns
// and keep their room, and the frame's wake-up is one alarm set again and again.

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "core/backend.hpp"
#include "event_loop.hpp"
#include "loop_alarm.hpp"

namespace platform::gtk {

class EventOutbox {
public:
    // Runs on the loop thread with the events of one batch, oldest first.
    using Deliver = std::function<void(const std::vector<EventDelivery>& batch)>;

    // A frame of a 60 Hz display.
    static constexpr std::chrono::microseconds default_frame{16'667};

    EventOutbox(EventLoop& loop, Deliver deliver, std::chrono::microseconds frame = default_frame);
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // Any thread.
    void send(EventDelivery delivery);
    // Any thread: the events, oldest first, in one step; leaves `deliveries` empty.
    void send_all(std::vector<EventDelivery>& deliveries);
    // On the loop thread: hands over what waits now, frame or not. The backend does so before it
    // answers a page's call, so that the events sent before the answer reach the pages first (an
    // event a page emits is heard before the emit's promise settles).
    void flush();

private:
    // With the lock held, after events were added: plans their flush unless one is planned.
    // True when the caller must flush, or post the flush `plan`, now (no frame to wait for).
    bool plan_flush_locked(unsigned& plan);
    void flush_now_or_post(unsigned plan);
    // The planned flush, unless an earlier flush took its events and another was planned since.
    void flush_as_planned(unsigned plan);

    EventLoop& loop_;
    Deliver deliver_;
    const std::chrono::microseconds frame_;

    std::mutex mutex_;
    std::vector<EventDelivery> waiting_;
    std::vector<EventDelivery> spare_;  // the other buffer, empty, while no batch is out
    bool flush_planned_ = false;
    unsigned plan_ = 0;                                   // counts the flushes planned
    unsigned alarm_plan_ = 0;                             // the plan the alarm is set for
    std::chrono::steady_clock::time_point last_flush_{};  // long ago
    LoopAlarm alarm_;
};

}  // namespace platform::gtk
