#include "event_loop.hpp"

#include <algorithm>

namespace platform::gtk {

// A task waiting for its time; owned by its GLib source (freed when the source goes).
struct EventLoop::Timer {
    EventLoop* loop;
    GSource* source;
    std::function<void()> task;
};

EventLoop::EventLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}

EventLoop::~EventLoop() {
    // Timers live in the thread's main context, which outlives this loop: none may fire into it.
    for (GSource* source : timers_) {
        g_source_destroy(source);
        g_source_unref(source);
    }
    g_main_loop_unref(loop_);
}

void EventLoop::bind_to_current_thread() { thread_ = std::this_thread::get_id(); }

bool EventLoop::on_loop_thread() const { return std::this_thread::get_id() == thread_; }

void EventLoop::post(std::function<void()> task) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        if (exit_code_) return;
        queue_.push_back(std::move(task));
        schedule = !drain_scheduled_;
        drain_scheduled_ = true;
    }
    // Attaching a source wakes the loop's context from any thread.
    if (schedule) g_idle_add_full(G_PRIORITY_HIGH, &EventLoop::drain_callback, this, nullptr);
}

void EventLoop::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
    if (delay.count() <= 0) {
        post(std::move(task));
        return;
    }
    std::lock_guard lock(mutex_);
    if (exit_code_) return;
    GSource* source = g_timeout_source_new(static_cast<guint>(delay.count()));
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_callback(source, &EventLoop::timer_callback, new Timer{this, source, std::move(task)},
                          &EventLoop::drop_timer);
    timers_.push_back(source);  // keeps the reference the source was made with
    g_source_attach(source, nullptr);
}

gboolean EventLoop::timer_callback(gpointer data) {
    auto* timer = static_cast<Timer*>(data);
    EventLoop* loop = timer->loop;
    std::function<void()> task;
    {
        std::lock_guard lock(loop->mutex_);
        auto found = std::find(loop->timers_.begin(), loop->timers_.end(), timer->source);
        if (found == loop->timers_.end()) return G_SOURCE_REMOVE;
        loop->timers_.erase(found);
        // The context holds the source while it runs this callback.
        g_source_unref(timer->source);
        if (loop->exit_code_) return G_SOURCE_REMOVE;
        task = std::move(timer->task);
    }
    task();
    return G_SOURCE_REMOVE;
}

void EventLoop::drop_timer(gpointer timer) { delete static_cast<Timer*>(timer); }

gboolean EventLoop::drain_callback(gpointer self) {
    static_cast<EventLoop*>(self)->drain();
    return G_SOURCE_REMOVE;
}

void EventLoop::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
        drain_scheduled_ = false;
    }
    // Tasks posted while this batch runs go into the next drain, after it: FIFO holds.
    while (!batch.empty()) {
        {
            std::lock_guard lock(mutex_);
            if (exit_code_) break;
        }
        auto task = std::move(batch.front());
        batch.pop_front();
        task();
    }
}

int EventLoop::run() {
    {
        std::lock_guard lock(mutex_);
        if (exit_code_) return *exit_code_;
    }
    g_main_loop_run(loop_);
    std::lock_guard lock(mutex_);
    return exit_code_.value_or(0);
}

bool EventLoop::ended() const {
    std::lock_guard lock(mutex_);
    return exit_code_.has_value();
}

void EventLoop::quit(int code) {
    std::deque<std::function<void()>> dropped;
    std::vector<GSource*> dropped_timers;
    {
        std::lock_guard lock(mutex_);
        if (!exit_code_) exit_code_ = code;
        dropped.swap(queue_);
        dropped_timers.swap(timers_);
    }
    // Their tasks go with them (a waiter sees a broken promise).
    for (GSource* source : dropped_timers) {
        g_source_destroy(source);
        g_source_unref(source);
    }
    // g_main_loop_quit before g_main_loop_run would be forgotten; a source posted now is
    // served by the loop whenever it runs.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        g_main_loop_ref(loop_), reinterpret_cast<GDestroyNotify>(g_main_loop_unref));
    // Dropped queries see a broken promise here, outside the lock.
    dropped.clear();
}

}  // namespace platform::gtk
