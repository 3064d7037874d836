#pragma once
// The pointer and keyboard of the whole X desktop, observed whichever application has the focus
// and whatever it has grabbed: XInput 2 raw events selected on the root window of a connection
// of the listener's own. Nothing is grabbed, swallowed or changed.
//
// Use: on one thread (the listener thread), install() each hook wanted, then wait(); from any
// other thread, stop() makes wait() return.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/input.hpp"
#include "platform/result.hpp"
#include "x11/xlib_fwd.hpp"

namespace platform::x11 {

class WakePipe;

class GlobalInputListener {
public:
    // `display_name` as XOpenDisplay takes it; empty means the DISPLAY environment variable.
    explicit GlobalInputListener(std::string display_name = {});
    ~GlobalInputListener();
    GlobalInputListener(const GlobalInputListener&) = delete;
    GlobalInputListener& operator=(const GlobalInputListener&) = delete;

    // Starts observing the keyboard (key presses and releases) or the pointer (moves, buttons,
    // wheel). The first call connects to the display. The error names the hook and the cause.
    Status install(InputHook hook);

    // Reports every observed event to `deliver`, on the calling thread, one call per event as
    // the server sends it, until stop() (also one made before wait()) or until the connection to
    // the display is lost. Pointer positions are physical pixels with the top-left corner of the
    // primary monitor at 0,0 (other monitors can give negative coordinates).
    void wait(const std::function<void(const InputEvent&)>& deliver);

    // Any thread.
    void stop();

private:
    void handle(XEvent& event, const std::function<void(const InputEvent&)>& deliver);
    void refresh_primary_origin();
    Status connect(const char* hook_name);

    std::string display_name_;
    Display* display_ = nullptr;
    bool connection_lost_ = false;
    int xi_opcode_ = -1;
    int randr_event_base_ = -1;
    unsigned char selected_[4] = {};  // the XInput 2 raw-event bits selected on the root so far
    int origin_x_ = 0;                // the primary monitor's top-left corner in root coordinates
    int origin_y_ = 0;
    std::atomic<bool> stopping_{false};
    std::unique_ptr<WakePipe> wake_;
};

}  // namespace platform::x11
