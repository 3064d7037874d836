#include "x11/global_shortcut_thread.hpp"

#include "x11/global_shortcut_grabber.hpp"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "wake_pipe.hpp"
#include "xlib.hpp"

namespace platform::x11 {

struct GlobalShortcutThread::State {
    Callback callback;
    Display* display = nullptr;
    // Guards the connection and the grabber: grab() and ungrab() come from other threads.
    std::mutex mutex;
    std::unique_ptr<GlobalShortcutGrabber> grabber;
    WakePipe wake;
    std::atomic<bool> stopping{false};
    bool connection_lost = false;
    std::thread thread;

    void run();
};

Result<std::unique_ptr<GlobalShortcutThread>> GlobalShortcutThread::start(Callback callback, const std::string& display_name) {
    auto state = std::make_unique<State>();
    if (!state->wake.ok()) return make_error("global shortcuts: cannot create a wake-up pipe");
    state->display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
    if (!state->display) {
        const char* name = display_name.empty() ? XDisplayName(nullptr) : display_name.c_str();
        if (!name || !*name) return make_error("global shortcuts: no X display (DISPLAY is not set)");
        return make_error(std::string("global shortcuts: cannot connect to X display \"") + name + "\"");
    }
    state->callback = std::move(callback);
    state->grabber = std::make_unique<GlobalShortcutGrabber>(state->display);
    XFlush(state->display);
    State* raw = state.get();
    state->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<GlobalShortcutThread>(new GlobalShortcutThread(std::move(state)));
}

GlobalShortcutThread::GlobalShortcutThread(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlobalShortcutThread::~GlobalShortcutThread() {
    state_->stopping = true;
    state_->wake.wake();
    state_->thread.join();
    if (state_->connection_lost) {
        // Xlib would end the process on any request over a dead connection; leave it be.
        (void)state_->grabber.release();
        return;
    }
    state_->grabber.reset();
    XCloseDisplay(state_->display);
}

Status GlobalShortcutThread::grab(const Shortcut& shortcut) {
    Status status = [&]() -> Status {
        std::lock_guard lock(state_->mutex);
        if (state_->connection_lost) return make_error("shortcut " + shortcut.text() + ": the X display is gone");
        return state_->grabber->grab(shortcut);
    }();
    // The grab waited for the server, which may have queued events meanwhile; let the thread
    // look at its queue rather than sleep on an idle socket.
    state_->wake.wake();
    return status;
}

Status GlobalShortcutThread::ungrab(const Shortcut& shortcut) {
    Status status = [&]() -> Status {
        std::lock_guard lock(state_->mutex);
        if (state_->connection_lost) return make_error("shortcut " + shortcut.text() + ": the X display is gone");
        return state_->grabber->ungrab(shortcut);
    }();
    state_->wake.wake();
    return status;
}

void GlobalShortcutThread::State::run() {
    int x_fd = ConnectionNumber(display);
    std::vector<ShortcutReport> reports;
    while (!stopping) {
        {
            std::lock_guard lock(mutex);
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
                if (auto report = grabber->match(event)) reports.push_back(std::move(*report));
            }
        }
        // Outside the lock, so the callback may grab and ungrab.
        for (const auto& report : reports) callback(report.shortcut, report.state);
        bool reported = !reports.empty();
        reports.clear();
        if (reported) continue;  // the callback may have queued events through its own requests

        pollfd fds[2] = {{x_fd, POLLIN, 0}, {wake.read_fd(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents & POLLIN) wake.drain();
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::lock_guard lock(mutex);
            connection_lost = true;
            return;
        }
    }
}

}  // namespace platform::x11
