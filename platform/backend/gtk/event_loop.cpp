#include "event_loop.hpp"

namespace platform::gtk {

EventLoop::EventLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}

EventLoop::~EventLoop() { g_main_loop_unref(loop_); }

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

void EventLoop::quit(int code) {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (!exit_code_) exit_code_ = code;
        dropped.swap(queue_);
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
