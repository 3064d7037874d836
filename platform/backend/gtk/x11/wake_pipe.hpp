#pragma once
// A pipe that wakes a thread sleeping in poll() on its X connection, so that another thread can
// ask it to stop or to look at its event queue again without touching the connection itself.

namespace platform::x11 {

class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool ok() const { return read_fd_ >= 0; }
    int read_fd() const { return read_fd_; }
    // Any thread; never blocks.
    void wake();
    // Empties the pipe after poll() reported it readable.
    void drain();

private:
    int read_fd_ = -1;
    int write_fd_ = -1;
};

}  // namespace platform::x11
