#include "wake_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace platform::x11 {

WakePipe::WakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        read_fd_ = fds[0];
        write_fd_ = fds[1];
    }
}

WakePipe::~WakePipe() {
    if (read_fd_ >= 0) close(read_fd_);
    if (write_fd_ >= 0) close(write_fd_);
}

void WakePipe::wake() {
    if (write_fd_ < 0) return;
    char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost by dropping this one.
    [[maybe_unused]] auto written = write(write_fd_, &byte, 1);
}

void WakePipe::drain() {
    char buffer[64];
    while (read(read_fd_, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace platform::x11
