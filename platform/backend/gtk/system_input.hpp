#pragma once
// System-wide input on X11: the pointer and keyboard of the whole desktop and the global key
// grabs. The X11 listeners themselves live in x11/; this is the backend's side of them.

#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "platform/global_shortcut.hpp"
#include "platform/input.hpp"
#include "platform/result.hpp"

namespace platform::detail {
struct AppState;
}

namespace platform::gtk {

class SystemInput {
public:
    using Post = std::function<void(std::function<void()>)>;

    SystemInput();
    ~SystemInput();
    SystemInput(const SystemInput&) = delete;
    SystemInput& operator=(const SystemInput&) = delete;

    // `post` runs a task on the event loop (where shortcut events are delivered).
    void attach(detail::AppState& app, Post post);
    // On the input listener's thread.
    Status install_hook(InputHook hook);
    // The events that came together, in one call.
    void wait(const std::function<void(std::span<const InputEvent>)>& deliver);
    // Any thread.
    Status grab(const Shortcut& shortcut);
    Status ungrab(const Shortcut& shortcut);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform::gtk
