#pragma once
// Events on their way from the host to the pages. Any thread may send one; the loop hands them
// to the pages in the order sent, in batches, at most once a frame: a pointer that moves a
// thousand times a second then costs each page about sixty crossings into its web process and
// the loop as many wake-ups, not a thousand. Nothing is merged, dropped or reordered: a batch
// holds every event sent since the one before. An event after a quiet spell of a frame or more
// goes out at once (on the loop thread, before send returns), and so does every waiting event
// when an answer to a page's call is about to go out.

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "core/backend.hpp"
#include "event_loop.hpp"

namespace platform::gtk {

class EventOutbox {
public:
    // Runs on the loop thread with the events of one batch, oldest first.
    using Deliver = std::function<void(std::vector<EventDelivery> batch)>;

    // A frame of a 60 Hz display.
    static constexpr std::chrono::microseconds default_frame{16'667};

    EventOutbox(EventLoop& loop, Deliver deliver, std::chrono::microseconds frame = default_frame);
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // Any thread.
    void send(EventDelivery delivery);
    // On the loop thread: hands over what waits now, frame or not. The backend does so before it
    // answers a page's call, so that the events sent before the answer reach the pages first (an
    // event a page emits is heard before the emit's promise settles).
    void flush();

private:
    // The planned flush, unless an earlier flush took its events and another was planned since.
    void flush_as_planned(unsigned plan);

    EventLoop& loop_;
    Deliver deliver_;
    const std::chrono::microseconds frame_;

    std::mutex mutex_;
    std::vector<EventDelivery> waiting_;
    bool flush_planned_ = false;
    unsigned plan_ = 0;                                   // counts the flushes planned
    std::chrono::steady_clock::time_point last_flush_{};  // long ago
};

}  // namespace platform::gtk
