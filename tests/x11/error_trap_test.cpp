// X error traps of the listener's and the shortcut grabber's threads, beside the error handlers
// that GTK pushes and pops on the loop thread: an error of another connection still reaches the
// handler that was in place before the traps, whatever order the two sides set theirs in.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Xlib's macros after the test framework's headers, which use the same names.
#include "x11_fixture.hpp"
#include "error_trap.hpp"

namespace x11_test {
namespace {

int errors_seen = 0;
int count_error(Display*, XErrorEvent*) {
    ++errors_seen;
    return 0;
}
// Stands in for GTK's own handler, which GTK sets while one of its error traps is pushed.
int toolkit_error(Display*, XErrorEvent*) { return 0; }

// An error on `display`: a window that does not exist.
void make_error(Display* display) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, 0x1fffff, &attributes);
    XSync(display, False);
}

// In a child process, so that a handler that hands errors on to itself (and so never returns)
// ends as a failure rather than a hung test: true when the error reached the first handler.
bool first_handler_hears_an_error_after(const std::string& display_name, void (*steps)(Display* trapped)) {
    const pid_t child = fork();
    if (child == 0) {
        Display* toolkit = XOpenDisplay(display_name.c_str());
        Display* trapped = XOpenDisplay(display_name.c_str());
        if (!toolkit || !trapped) _exit(3);
        XSetErrorHandler(&count_error);
        steps(trapped);
        make_error(toolkit);
        _exit(errors_seen == 1 ? 0 : 4);
    }
    int status = 0;
    for (int waited = 0; waited < 100; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

class ErrorTrapTest : public X11Test {};

TEST_F(ErrorTrapTest, AnErrorOfAnotherConnectionGoesToTheHandlerBeforeTheTraps) {
    // One trap, set and ended.
    EXPECT_TRUE(first_handler_hears_an_error_after(display, [](Display* trapped) {
        platform::x11::ErrorTrap trap(trapped);
        make_error(trapped);
        trap.sync();
    }));
    // The toolkit pushes its handler while a trap is set and pops it (putting back the trap's)
    // after the trap has ended; then another trap comes and goes.
    EXPECT_TRUE(first_handler_hears_an_error_after(display, [](Display* trapped) {
        XErrorHandler toolkit_before;
        {
            platform::x11::ErrorTrap trap(trapped);
            toolkit_before = XSetErrorHandler(&toolkit_error);
        }
        XSetErrorHandler(toolkit_before);
        platform::x11::ErrorTrap again(trapped);
        again.sync();
    }));
}

}  // namespace
}  // namespace x11_test
