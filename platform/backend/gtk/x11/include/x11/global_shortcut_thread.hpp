#pragma once
// System-wide hot keys with a connection and a thread of their own: for callers that do not
// read an X connection themselves. Presses and releases of the grabbed shortcuts reach the
// callback on the grabber's thread (which may grab and ungrab from there).

#include <functional>
#include <memory>
#include <string>

#include "platform/global_shortcut.hpp"
#include "platform/result.hpp"

namespace platform::x11 {

class GlobalShortcutThread {
public:
    using Callback = std::function<void(const Shortcut&, ShortcutState)>;

    // Connects to `display_name` (empty: the DISPLAY environment variable) and starts the thread.
    static Result<std::unique_ptr<GlobalShortcutThread>> start(Callback callback, const std::string& display_name = {});
    // Stops the thread, releases every grab and closes the connection.
    ~GlobalShortcutThread();
    GlobalShortcutThread(const GlobalShortcutThread&) = delete;
    GlobalShortcutThread& operator=(const GlobalShortcutThread&) = delete;

    // Any thread; as GlobalShortcutGrabber::grab and ungrab.
    Status grab(const Shortcut& shortcut);
    Status ungrab(const Shortcut& shortcut);

private:
    struct State;
    explicit GlobalShortcutThread(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform::x11
