#pragma once
// Another program on the same X display: holds key grabs and monitor layouts of its own, which
// end when it disconnects. Xlib stays inside other_client.cpp (its macros clash with gtest's).

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "x11/global_shortcut_grabber.hpp"

namespace x11_test {

class OtherClient {
public:
    OtherClient();  // connects to DISPLAY
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool connected() const { return display_ != nullptr; }
    Display* display() const { return display_; }

    // XGrabKey on the root window of `keysym` (an X keysym name such as "i") with modifiers
    // named "control", "shift", "alt", "num_lock", "caps_lock"; true when the server accepted it.
    bool grab(const std::string& keysym, const std::vector<std::string>& modifiers);

    // Defines a monitor; it is deleted again when this client goes.
    bool add_monitor(const std::string& name, int x, int y, int width, int height, bool primary);

    // Caps Lock and Num Lock as the server has them now.
    bool caps_lock_on();
    bool num_lock_on();

    // Reads this connection's events through `grabber` (a grabber made on display()) until it
    // reports something or `timeout` passes.
    std::optional<platform::x11::ShortcutReport> next_report(platform::x11::GlobalShortcutGrabber& grabber,
                                                             std::chrono::milliseconds timeout);

private:
    unsigned modifier_state();
    Display* display_ = nullptr;
    std::vector<unsigned long> monitors_;  // their name atoms
};

}  // namespace x11_test
