#include "x11/global_input_listener.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "error_trap.hpp"
#include "wake_pipe.hpp"
#include "x11/primary_monitor.hpp"
#include "xlib.hpp"

namespace platform::x11 {

namespace {

const char* hook_name(InputHook hook) { return hook == InputHook::keyboard ? "keyboard hook" : "mouse hook"; }

bool is_wheel(int button) { return button >= 4 && button <= 7; }

// How long the pointer may have been put somewhere without raw motion before it is reported: a
// tenth of a second is nothing beside the half second that a cursor rests at a screen edge, and
// one round trip to the server ten times a second costs nothing to speak of.
constexpr std::chrono::milliseconds pointer_check_interval{100};

// After handing events on, the listener lets the server gather the next ones this long before
// it reads again: a fast mouse's moves then come a few dozen to a wake-up rather than one, and
// the pages get them thirty times a second rather than sixty, every move still in its place. The
// one who waits for them, the edge revealer, waits for the cursor to rest half a second; two
// frames more are nothing beside that. An event after a quiet spell still goes on at once.
constexpr std::chrono::milliseconds gather_interval{33};

}  // namespace

GlobalInputListener::GlobalInputListener(std::string display_name)
    : display_name_(std::move(display_name)), wake_(std::make_unique<WakePipe>()) {}

GlobalInputListener::~GlobalInputListener() {
    // Xlib would end the process on any request over a dead connection, closing included.
    if (display_ && !connection_lost_) XCloseDisplay(display_);
}

Status GlobalInputListener::connect(const char* hook) {
    std::string prefix = std::string(hook) + ": ";
    if (!wake_->ok()) return make_error(prefix + "cannot create a wake-up pipe");
    display_ = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
    if (!display_) {
        const char* name = display_name_.empty() ? XDisplayName(nullptr) : display_name_.c_str();
        if (!name || !*name) return make_error(prefix + "no X display (DISPLAY is not set)");
        return make_error(prefix + "cannot connect to X display \"" + name + "\"");
    }
    int event_base = 0;
    int error_base = 0;
    if (!XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event_base, &error_base)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return make_error(prefix + "the X server has no XInput extension");
    }
    // Raw events from master devices, delivered even while another client grabs the device,
    // came with XInput 2.1.
    int major = 2;
    int minor = 2;
    int answer;
    {
        ErrorTrap trap(display_);
        answer = XIQueryVersion(display_, &major, &minor);
        trap.sync();
    }
    if (answer != Success || major < 2 || (major == 2 && minor < 1)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        if (answer != Success) return make_error(prefix + "the X server lacks XInput 2");
        return make_error(prefix + "the X server has XInput " + std::to_string(major) + "." + std::to_string(minor) +
                          ", XInput 2.1 or later is needed");
    }
    return Status::success();
}

Status GlobalInputListener::install(InputHook hook) {
    const char* name = hook_name(hook);
    if (!display_) {
        if (connection_lost_) return make_error(std::string(name) + ": the X display is gone");
        if (Status connected = connect(name); !connected) return connected;
    }
    Window root = DefaultRootWindow(display_);

    static_assert(XI_RawMotion < 8 * sizeof selected_, "the raw-event bits fit the mask");
    unsigned char bits[sizeof selected_];
    std::copy(std::begin(selected_), std::end(selected_), bits);
    if (hook == InputHook::keyboard) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    } else {
        XISetMask(bits, XI_RawMotion);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
    }
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    {
        ErrorTrap trap(display_);
        XISelectEvents(display_, root, &mask, 1);
        if (!trap.sync())
            return make_error(std::string(name) + ": selecting raw input on the root window failed: " + trap.error_text());
    }
    std::copy(std::begin(bits), std::end(bits), selected_);

    if (hook == InputHook::mouse && randr_event_base_ < 0) {
        // Positions are reported from the primary monitor's corner, which moves when the user
        // rearranges monitors. Outputs and CRTCs changing come as XRandR events; a monitor
        // layout set by a program (XRandR 1.5) only as a ConfigureNotify of the root window.
        int error_base = 0;
        if (XRRQueryExtension(display_, &randr_event_base_, &error_base))
            XRRSelectInput(display_, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        else
            randr_event_base_ = -1;
        XSelectInput(display_, root, StructureNotifyMask);
        refresh_primary_origin();
    }
    if (hook == InputHook::mouse && !pointer_watched_) {
        // Where the pointer rests now is no move.
        pointer_watched_ = true;
        query_pointer(reported_root_x_, reported_root_y_);
    }
    return Status::success();
}

bool GlobalInputListener::query_pointer(int& root_x, int& root_y) {
    Window root_return = 0;
    Window child = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int buttons = 0;
    int x = 0;
    int y = 0;
    // False only when the pointer is on another screen of the display; its place is still told.
    XQueryPointer(display_, DefaultRootWindow(display_), &root_return, &child, &x, &y, &window_x, &window_y, &buttons);
    if (root_return == 0) return false;
    root_x = x;
    root_y = y;
    return true;
}

void GlobalInputListener::check_pointer(const DeliverBatch& deliver) {
    // The pointer is moving with raw motion, whose reports tell where it is.
    if (std::exchange(raw_motion_since_check_, false)) return;
    int root_x = 0;
    int root_y = 0;
    if (!query_pointer(root_x, root_y)) return;
    if (root_x == reported_root_x_ && root_y == reported_root_y_) return;
    reported_root_x_ = root_x;
    reported_root_y_ = root_y;
    InputEvent input;
    input.kind = InputEvent::Kind::mouse_move;
    input.x = root_x - origin_x_;
    input.y = root_y - origin_y_;
    batch_.clear();
    batch_.push_back(input);
    deliver(batch_);
}

void GlobalInputListener::refresh_primary_origin() {
    MonitorRect primary = primary_monitor(display_);
    origin_x_ = primary.x;
    origin_y_ = primary.y;
}

void GlobalInputListener::wait(const std::function<void(const InputEvent&)>& deliver) {
    wait(DeliverBatch([&deliver](std::span<const InputEvent> events) {
        for (const auto& event : events) deliver(event);
    }));
}

void GlobalInputListener::wait(const DeliverBatch& deliver) {
    using Clock = std::chrono::steady_clock;
    auto next_check = Clock::now() + pointer_check_interval;
    while (!stopping_) {
        bool handed_on = false;
        if (display_) {
            handed_on = read_waiting(deliver);
            if (stopping_) return;
        }
        int timeout_ms = -1;
        if (display_ && pointer_watched_) {
            const auto now = Clock::now();
            if (now >= next_check) {
                next_check = now + pointer_check_interval;
                check_pointer(deliver);
                // The round trip may have queued events that poll() will not announce.
                continue;
            }
            timeout_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next_check - now).count());
        }
        const int gather_ms = static_cast<int>(gather_interval.count());
        if (handed_on) timeout_ms = timeout_ms < 0 ? gather_ms : std::min(timeout_ms, gather_ms);
        // While gathering, the connection counts only when it is lost (poll reports that
        // whatever is asked for).
        pollfd fds[2] = {{wake_->read_fd(), POLLIN, 0},
                         {display_ ? ConnectionNumber(display_) : -1, static_cast<short>(handed_on ? 0 : POLLIN), 0}};
        if (poll(fds, 2, timeout_ms) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) wake_->drain();
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            connection_lost_ = true;
            return;
        }
    }
}

bool GlobalInputListener::read_waiting(const DeliverBatch& deliver) {
    batch_.clear();
    bool needs_position = false;
    // XPending reads what the server has sent; the events read stay queued in Xlib.
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event, needs_position);
    }
    if (batch_.empty()) return false;
    if (needs_position) {
        // Raw events carry device deltas, not positions: ask once where the pointer is now, after
        // all of them. The server has applied every motion read so far before it answers.
        int root_x = 0;
        int root_y = 0;
        query_pointer(root_x, root_y);
        bool moved = false;
        for (auto& input : batch_) {
            if (input.kind == InputEvent::Kind::key_press || input.kind == InputEvent::Kind::key_release) continue;
            input.x = root_x - origin_x_;
            input.y = root_y - origin_y_;
            moved = moved || input.kind == InputEvent::Kind::mouse_move;
        }
        if (moved) {
            raw_motion_since_check_ = true;
            reported_root_x_ = root_x;
            reported_root_y_ = root_y;
        }
    }
    deliver(batch_);
    return true;
}

void GlobalInputListener::stop() {
    stopping_ = true;
    wake_->wake();
}

void GlobalInputListener::handle(XEvent& event, bool& needs_position) {
    bool layout_changed = event.type == ConfigureNotify ||
                          (randr_event_base_ >= 0 && (event.type == randr_event_base_ + RRScreenChangeNotify ||
                                                      event.type == randr_event_base_ + RRNotify));
    if (layout_changed) {
        XRRUpdateConfiguration(&event);
        refresh_primary_origin();
        return;
    }
    if (event.type != GenericEvent || event.xcookie.extension != xi_opcode_) return;
    InputEvent input;
    bool pointer = true;
    switch (event.xcookie.evtype) {
        case XI_RawMotion:
            input.kind = InputEvent::Kind::mouse_move;
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            // Only a button's number is read from the event's data: wheel steps are buttons too.
            if (!XGetEventData(display_, &event.xcookie)) return;
            const bool wheel = is_wheel(static_cast<const XIRawEvent*>(event.xcookie.data)->detail);
            XFreeEventData(display_, &event.xcookie);
            if (event.xcookie.evtype == XI_RawButtonPress) {
                input.kind = wheel ? InputEvent::Kind::wheel : InputEvent::Kind::button_press;
            } else {
                // A wheel step is one press and one release; it is reported once, as its press.
                if (wheel) return;
                input.kind = InputEvent::Kind::button_release;
            }
            break;
        }
        case XI_RawKeyPress:
            input.kind = InputEvent::Kind::key_press;
            pointer = false;
            break;
        case XI_RawKeyRelease:
            input.kind = InputEvent::Kind::key_release;
            pointer = false;
            break;
        default:
            return;
    }
    needs_position = needs_position || pointer;
    batch_.push_back(input);
}

}  // namespace platform::x11
