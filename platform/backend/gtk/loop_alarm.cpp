#include "loop_alarm.hpp"

#include <algorithm>

namespace platform::gtk {

namespace {

struct AlarmSource {
    GSource base;
    EventLoop* loop;
    const std::function<void()>* task;
};

gboolean dispatch_alarm(GSource* source, GSourceFunc, gpointer) {
    // A set() made by the task, or by another thread from here on, counts for the next run.
    g_source_set_ready_time(source, -1);
    auto* alarm = reinterpret_cast<AlarmSource*>(source);
    if (!alarm->loop->ended()) (*alarm->task)();
    return G_SOURCE_CONTINUE;
}

// No prepare or check: the ready time alone says when the source runs.
GSourceFuncs alarm_funcs = {nullptr, nullptr, &dispatch_alarm, nullptr, nullptr, nullptr};

}  // namespace

LoopAlarm::LoopAlarm(EventLoop& loop, std::function<void()> task)
    : loop_(loop), task_(std::move(task)), source_(g_source_new(&alarm_funcs, sizeof(AlarmSource))) {
    auto* alarm = reinterpret_cast<AlarmSource*>(source_);
    alarm->loop = &loop_;
    alarm->task = &task_;
    g_source_set_priority(source_, G_PRIORITY_HIGH);
    g_source_set_ready_time(source_, -1);
    g_source_attach(source_, nullptr);
}

LoopAlarm::~LoopAlarm() {
    g_source_destroy(source_);
    g_source_unref(source_);
}

void LoopAlarm::set(std::chrono::steady_clock::time_point when) {
    // GLib's monotonic clock is steady_clock's on Linux; the time is passed on as a span from
    // now all the same, so that no difference of the two clocks can make the run early.
    const auto from_now = std::chrono::ceil<std::chrono::microseconds>(when - std::chrono::steady_clock::now());
    g_source_set_ready_time(source_, g_get_monotonic_time() + std::max<gint64>(0, from_now.count()));
}

}  // namespace platform::gtk
