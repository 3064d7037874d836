#pragma once
// A task that the event loop runs whenever the time it was set for has come: one GLib source,
// made once and set again for every run, for a wake-up that recurs many times a second (a new
// timeout source each time would cost a source, a task and their bookkeeping per run).

#include <glib.h>

#include <chrono>
#include <functional>

#include "event_loop.hpp"

namespace platform::gtk {

class LoopAlarm {
public:
    // `task` runs on the loop's thread, ahead of redraws and input. Made on any thread; the
    // alarm must not outlive the loop.
    LoopAlarm(EventLoop& loop, std::function<void()> task);
    ~LoopAlarm();
    LoopAlarm(const LoopAlarm&) = delete;
    LoopAlarm& operator=(const LoopAlarm&) = delete;

    // Any thread: the task runs once `when` has come, never earlier; a later call replaces the
    // time set before. Nothing runs once the loop has ended.
    void set(std::chrono::steady_clock::time_point when);

private:
    EventLoop& loop_;
    std::function<void()> task_;
    GSource* source_;
};

}  // namespace platform::gtk
