#pragma once
// The event loop of the desktop backend: the GLib main loop of the thread that runs it, and a
// FIFO of tasks that any thread may post. One high-priority idle source drains the FIFO, so
// tasks run in the order posted and ahead of redraws and input.

#include <glib.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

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
    // Serves the loop until quit; gives the exit code. Returns at once when quit came first.
    int run();
    // Any thread; the first code asked for wins.
    void quit(int code);

private:
    static gboolean drain_callback(gpointer self);
    void drain();

    GMainLoop* loop_ = nullptr;
    std::thread::id thread_;

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool drain_scheduled_ = false;
    std::optional<int> exit_code_;
};

}  // namespace platform::gtk
