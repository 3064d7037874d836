/*
 * Probes an X display through Xlib to tell whether a window manager or a compositing manager is
 * up, and reads list-valued window properties. property_values is the shared reader;
 * window_manager_running and atom_property open their own display connection on each call and
 * close it before returning. Both start functions launch their program detached with setsid
 * through the session's display, then poll every 100 ms, up to 100 times (about 10 s), and return
 * false if it never shows up.
 */
#include "window_manager.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <thread>

namespace e2e {

namespace {

// The values of a window's property of the given type, as Xlib hands them over (atoms, windows).
std::vector<unsigned long> property_values(Display* display, Window window, const char* property, Atom type) {
    std::vector<unsigned long> values;
    Atom actual;
    int format;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 items (the length is counted in 32-bit units) without deleting the property;
    // a failed call or no data leaves the result empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, type, &actual, &format,
                           &count, &remaining, &data) == Success && data) {
        // Xlib returns format-32 properties as an array of longs, so atoms and window ids can be
        // read as unsigned long.
        auto* items = reinterpret_cast<unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

}  // namespace

bool window_manager_running(const std::string& display_name) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return false;
    // A window manager announces itself by putting exactly one window in this root property; if
    // the property is missing, the count is 0 and the answer is false.
    bool running = property_values(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1;
    XCloseDisplay(display);
    return running;
}

std::vector<std::string> atom_property(const std::string& display_name, unsigned long window, const char* property) {
    std::vector<std::string> names;
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return names;
    for (unsigned long atom : property_values(display, window, property, XA_ATOM)) {
        // Atoms that have no name are skipped, so the result can hold fewer names than the
        // property has atoms.
        if (char* name = XGetAtomName(display, atom)) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    XCloseDisplay(display);
    return names;
}

bool start_openbox(const DesktopSession& session) {
    session.run_on_display("setsid openbox --sm-disable >/dev/null 2>&1 &");
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (window_manager_running(session.display())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool start_compositing_manager(const DesktopSession& session) {
    session.run_on_display("setsid xcompmgr >/dev/null 2>&1 &");
    Display* display = XOpenDisplay(session.display().c_str());
    if (!display) return false;
    // The selection name carries the default screen's number; for screen 0 it is "_NET_WM_CM_S0".
    const Atom selection = XInternAtom(display, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(display))).c_str(), False);
    bool running = false;
    for (int attempt = 0; attempt < 100 && !running; ++attempt) {
        running = XGetSelectionOwner(display, selection) != None;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(display);
    return running;
}

}  // namespace e2e
