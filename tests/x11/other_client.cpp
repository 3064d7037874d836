#include "other_client.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <poll.h>

namespace x11_test {

namespace {

int error_code = 0;
int keep_error(Display*, XErrorEvent* error) {
    error_code = error->error_code;
    return 0;
}

unsigned mask_of(Display* display, KeySym key) {
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i) {
            KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code && XkbKeycodeToKeysym(display, code, 0, 0) == key) mask |= 1u << modifier;
        }
    XFreeModifiermap(map);
    return mask;
}

}  // namespace

OtherClient::OtherClient() : display_(XOpenDisplay(nullptr)) {}

OtherClient::~OtherClient() {
    if (!display_) return;
    // Monitors outlive the client that defined them.
    for (Atom name : monitors_) XRRDeleteMonitor(display_, DefaultRootWindow(display_), name);
    XCloseDisplay(display_);
}

bool OtherClient::grab(const std::string& keysym, const std::vector<std::string>& modifiers) {
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
    unsigned mods = 0;
    for (const auto& name : modifiers) {
        if (name == "control") mods |= ControlMask;
        else if (name == "shift") mods |= ShiftMask;
        else if (name == "alt") mods |= mask_of(display_, XK_Alt_L);
        else if (name == "num_lock") mods |= mask_of(display_, XK_Num_Lock);
        else if (name == "caps_lock") mods |= LockMask;
        else return false;
    }
    XSync(display_, False);
    error_code = 0;
    auto previous = XSetErrorHandler(keep_error);
    XGrabKey(display_, code, mods, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    XSetErrorHandler(previous);
    return code != 0 && error_code == 0;
}

bool OtherClient::add_monitor(const std::string& name, int x, int y, int width, int height, bool primary) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display_, 0);
    Atom monitor_name = XInternAtom(display_, name.c_str(), False);
    monitor->name = monitor_name;
    monitor->primary = primary ? True : False;
    monitor->x = x;
    monitor->y = y;
    monitor->width = width;
    monitor->height = height;
    monitor->mwidth = width / 4;
    monitor->mheight = height / 4;
    XRRSetMonitor(display_, DefaultRootWindow(display_), monitor);
    XRRFreeMonitors(monitor);
    XSync(display_, False);
    monitors_.push_back(monitor_name);
    return true;
}

unsigned OtherClient::modifier_state() {
    Window root, child;
    int root_x, root_y, x, y;
    unsigned state = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x, &y, &state);
    return state;
}

bool OtherClient::caps_lock_on() { return (modifier_state() & LockMask) != 0; }
bool OtherClient::num_lock_on() { return (modifier_state() & mask_of(display_, XK_Num_Lock)) != 0; }

std::optional<platform::x11::ShortcutReport> OtherClient::next_report(platform::x11::GlobalShortcutGrabber& grabber,
                                                                      std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (auto report = grabber.match(event)) return report;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

}  // namespace x11_test
