#pragma once
// The pointer and keyboard of the whole X desktop, observed whichever application has the focus
// and whatever it has grabbed: XInput 2 raw events selected on the root window of a connection
// of the listener's own. Nothing is grabbed, swallowed or changed.
//
// A device's move makes raw motion, the XTest extension's moves (relative and absolute) too; a
// warp (XWarpPointer, as xdotool's "mousemove" and programs that place the pointer do it) makes
// none, and no event reaches the root window while a window lies under the pointer. So while the
// pointer hook is in, the listener asks where the pointer is whenever it has heard no raw motion
// for a tenth of a second, and reports a move when the pointer is no longer where the last
// report put it: each raw notification stays one move, and a pointer at rest makes none.
//
// A fast mouse makes a raw event a millisecond. The listener wakes once for all the events that
// wait, asks where the pointer is once for them (raw events carry no position, so every move of
// one wake-up tells the pointer's place after the last of them), hands them on together, and
// then lets the server gather the next few milliseconds' events before it wakes again. An event
// after a quiet spell still goes on at once.
//
// Use: on one thread (the listener thread), install() each hook wanted, then wait(); from any
// other thread, stop() makes wait() return.

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

    using DeliverBatch = std::function<void(std::span<const InputEvent> events)>;

    // Reports every observed event to `deliver`, on the calling thread, in the order the server
    // sent them, one element per event, the events of one wake-up in one call, until stop()
    // (also one made before wait()) or until the connection to the display is lost. Pointer
    // positions are physical pixels with the top-left corner of the primary monitor at 0,0
    // (other monitors can give negative coordinates).
    void wait(const DeliverBatch& deliver);
    // The same, one call per event.
    void wait(const std::function<void(const InputEvent&)>& deliver);

    // Any thread.
    void stop();

private:
    // Reads every event waiting on the connection and hands them on in one call; false when
    // there were none to hand on.
    bool read_waiting(const DeliverBatch& deliver);
    // Adds the event to the batch; `needs_position` is set when it is a pointer event.
    void handle(XEvent& event, bool& needs_position);
    // A move that made no raw motion, reported once where the pointer is now.
    void check_pointer(const DeliverBatch& deliver);
    // Root-window coordinates; false when the pointer cannot be asked.
    bool query_pointer(int& root_x, int& root_y);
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
    bool pointer_watched_ = false;
    bool raw_motion_since_check_ = false;
    int reported_root_x_ = 0;  // where the last reported move left the pointer, root coordinates
    int reported_root_y_ = 0;
    std::vector<InputEvent> batch_;  // the events of one wake-up; kept, so its room is reused
    std::atomic<bool> stopping_{false};
    std::unique_ptr<WakePipe> wake_;
};

}  // namespace platform::x11
