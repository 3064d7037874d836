#include "window_manager.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace e2e {

bool window_manager_running(const std::string& display_name) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return false;
    Atom type;
    int format;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool running = XGetWindowProperty(display, DefaultRootWindow(display),
                                      XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                                      &type, &format, &count, &remaining, &data) == Success &&
                   data && count == 1;
    if (data) XFree(data);
    XCloseDisplay(display);
    return running;
}

bool start_openbox(const DesktopSession& session) {
    session.run_on_display("setsid openbox --sm-disable >/dev/null 2>&1 &");
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (window_manager_running(session.display())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace e2e
