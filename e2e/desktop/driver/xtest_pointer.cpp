/*
 * Opens one connection to an X display when constructed and drives the pointer through it until
 * destroyed; if the server lacks the XTest extension the connection is closed at once, so ok()
 * reports false. warp and position are plain Xlib requests, while move paces XTest relative
 * motions against an absolute monotonic deadline. Every method but ok() uses the connection as is,
 * so ok() must be true first.
 */
#include "xtest_pointer.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <ctime>

namespace e2e {

XtestPointer::XtestPointer(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    int event_base, error_base, major, minor;
    if (display_ && !XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XtestPointer::~XtestPointer() {
    if (display_) XCloseDisplay(display_);
}

void XtestPointer::warp(int x, int y) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XSync(display_, False);
}

void XtestPointer::move(int count, int step, int swing, std::chrono::microseconds interval) {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long interval_ns = static_cast<long>(interval.count()) * 1000;
    for (int n = 0; n < count; ++n) {
        // With swing 3, moves 0–2 go right, 3–5 left and 6–8 right again; a swing of 0 always
        // moves right.
        const int direction = swing > 0 && (n / swing) % 2 == 1 ? -1 : 1;
        XTestFakeRelativeMotionEvent(display_, direction * step, 0, CurrentTime);
        XFlush(display_);
        if (interval_ns <= 0) continue;
        // Each deadline is the previous one plus the interval, not now plus the interval, so time
        // spent sending does not add up; a deadline already past makes the absolute sleep return
        // at once.
        next.tv_nsec += interval_ns;
        while (next.tv_nsec >= 1'000'000'000L) {
            next.tv_nsec -= 1'000'000'000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    XSync(display_, False);
}

std::pair<int, int> XtestPointer::position() {
    Window root, child;
    int root_x = 0, root_y = 0, window_x, window_y;
    unsigned int buttons;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &window_x, &window_y, &buttons);
    return {root_x, root_y};
}

}  // namespace e2e
