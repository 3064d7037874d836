#include "error_trap.hpp"

#include <atomic>

namespace platform::x11 {

namespace {

std::mutex trap_turn;
std::atomic<ErrorTrap*> active_trap{nullptr};
std::atomic<XErrorHandler> handler_before{nullptr};

}  // namespace

ErrorTrap::ErrorTrap(Display* display)
    : turn_(trap_turn), display_(display), first_serial_(NextRequest(display)) {
    previous_ = XSetErrorHandler(&ErrorTrap::on_error);
    // The handler may be ours already although no trap is active: GTK pushes and pops error
    // handlers of its own on the loop thread, and a pop can put back ours, taken while a trap of
    // another thread was set. The handler that errors of other connections go to must then stay
    // the one before it: handing them to ourselves would go round for ever, and the loop thread
    // would spin at GTK's next X error.
    if (previous_ != &ErrorTrap::on_error) handler_before.store(previous_);
    active_trap.store(this);
}

ErrorTrap::~ErrorTrap() {
    active_trap.store(nullptr);
    XSetErrorHandler(previous_);
}

bool ErrorTrap::sync() {
    XSync(display_, False);
    return error_code_ == 0;
}

std::string ErrorTrap::error_text() const {
    char text[256] = {};
    XGetErrorText(display_, error_code_, text, sizeof text);
    return text;
}

int ErrorTrap::on_error(Display* display, XErrorEvent* error) {
    // Called by Xlib on the thread that reads `display`; for the trapped connection that is the
    // thread inside sync(), which owns the trap.
    ErrorTrap* trap = active_trap.load();
    if (trap && trap->display_ == display && error->serial >= trap->first_serial_) {
        if (trap->error_code_ == 0) trap->error_code_ = error->error_code;
        return 0;
    }
    XErrorHandler before = handler_before.load();
    return before ? before(display, error) : 0;
}

}  // namespace platform::x11
