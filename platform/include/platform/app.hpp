#pragma once
// The application handle: a cheap, copyable reference to the running application. Every
// platform operation that reaches windows, web views, events or paths takes one. A copy may be
// kept and used from any thread for the life of the process.

#include <memory>

namespace platform {

namespace detail {
struct AppState;
}

class AppHandle {
public:
    AppHandle() = default;
    explicit AppHandle(std::shared_ptr<detail::AppState> state) : state_(std::move(state)) {}

    bool valid() const { return state_ != nullptr; }
    // For the platform's own code: the state behind the handle.
    detail::AppState& state() const { return *state_; }
    const std::shared_ptr<detail::AppState>& shared_state() const { return state_; }

private:
    std::shared_ptr<detail::AppState> state_;
};

// A reference to the application that does not keep it alive: for what the application holds
// itself (a resource in its table, a handler it calls) and for threads that must not hold its
// end up.
class WeakAppHandle {
public:
    WeakAppHandle() = default;
    explicit WeakAppHandle(const AppHandle& app) : state_(app.shared_state()) {}

    // The application, or an invalid handle once it has gone.
    AppHandle lock() const { return AppHandle(state_.lock()); }

private:
    std::weak_ptr<detail::AppState> state_;
};

}  // namespace platform
