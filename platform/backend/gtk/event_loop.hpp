#pragma once
// The event loop of the desktop backend: the GLib main loop of the thread that runs it, and a
// FIFO of tasks that any thread may post. One high-priority idle source drains the FIFO, so
// tasks run in the order posted and ahead of redraws and input.

#include <glib.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::gtk {

class EventLoop {
public:
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Makes the calling thread the loop's thread.
    void bind_to_current_thread();
    bool on_loop_thread() const;

    // Any thread. A task posted after the loop has ended is dropped unrun (a waiting query then
    // sees a broken promise rather than hanging).
    void post(std::function<void()> task);
    // Any thread: runs the task on the loop once `delay` has passed, ahead of redraws and input;
    // never earlier. Dropped unrun, like a posted task, when the loop ends first; a loop that
    // is destroyed takes its waiting tasks with it.
    void post_after(std::chrono::milliseconds delay, std::function<void()> task);
    // Serves the loop until quit; gives the exit code. Returns at once when quit came first.
    int run();
    // Any thread; the first code asked for wins.
    void quit(int code);
    // Any thread: quit has been asked for.
    bool ended() const;

private:
    struct Timer;
    static gboolean drain_callback(gpointer self);
    static gboolean timer_callback(gpointer timer);
    static void drop_timer(gpointer timer);
    void drain();

    GMainLoop* loop_ = nullptr;
    std::thread::id thread_;

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool drain_scheduled_ = false;
    std::optional<int> exit_code_;
    std::vector<GSource*> timers_;  // attached and not yet fired
};

}  // namespace platform::gtk
