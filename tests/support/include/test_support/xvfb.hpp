#pragma once
// A private X server (Xvfb) for tests, on a display number it picks itself (-displayfd: tests
// that run side by side never race for one), without TCP. It goes with the object, and with
// the process that started it when that process dies first.

#include <sys/types.h>

#include <string>

namespace test_support {

class Xvfb {
public:
    // `screen`: screen 0 as "<width>x<height>x<depth>".
    explicit Xvfb(const std::string& screen);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"
    const std::string& failure() const { return failure_; }  // why it did not start

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

}  // namespace test_support
