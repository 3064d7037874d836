#pragma once
// Moves the pointer of an X display the way a mouse does: XTest relative motion, for which the
// X server reports raw motion to the system-wide input listener (an absolute warp, such as
// xdotool's "mousemove", makes no raw event under Xvfb).

#include <chrono>
#include <string>
#include <utility>

struct _XDisplay;  // Xlib's Display; Xlib's macros stay out of the tests

namespace e2e {

class XtestPointer {
public:
    explicit XtestPointer(const std::string& display);
    ~XtestPointer();
    XtestPointer(const XtestPointer&) = delete;
    XtestPointer& operator=(const XtestPointer&) = delete;

    // False when the display or its XTest extension cannot be reached.
    bool ok() const { return display_ != nullptr; }

    // Puts the pointer at (x, y) without any raw event.
    void warp(int x, int y);
    // `count` moves, each `step` pixels to the right (negative: to the left), turning back
    // after every `swing` moves so that the pointer stays in its stretch; one move every
    // `interval`, kept to the clock (0: as fast as the server takes them). Every move has
    // reached the server when it returns.
    void move(int count, int step, int swing, std::chrono::microseconds interval);
    // Where the pointer is now.
    std::pair<int, int> position();

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace e2e
