#pragma once
// X errors caused by one connection's requests, caught instead of reaching Xlib's default
// handler, which ends the whole process (a key combination that another program holds must give
// an error, not kill the launcher).

#include <mutex>
#include <string>

#include "xlib.hpp"

namespace platform::x11 {

class ErrorTrap {
public:
    // From here on, errors of requests made on `display` are kept here. The error handler is
    // process-wide, so traps take turns (a process-wide lock held for the trap's life); errors
    // of other connections, or of requests made before the trap, go on to the handler that was
    // in place before.
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has answered every request made so far; true when none failed.
    bool sync();

    int error_code() const { return error_code_; }
    // "BadAccess (attempt to access private resource denied)".
    std::string error_text() const;

private:
    static int on_error(Display* display, XErrorEvent* error);

    std::unique_lock<std::mutex> turn_;
    Display* display_;
    unsigned long first_serial_;
    int error_code_ = 0;
    XErrorHandler previous_ = nullptr;
};

}  // namespace platform::x11
