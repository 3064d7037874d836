#pragma once
// Shared pieces of the X11 tests: the fixture that skips without Xvfb or xdotool, a thread-safe
// list that tests wait on for events reported from other threads, and the primary monitor's size
// as a test sees it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geometry.hpp"
#include "xvfb_server.hpp"

namespace x11_test {

using namespace std::chrono_literals;

// Long enough for a loaded CI machine; only ever waited in full when a test fails.
constexpr auto patience = 5s;

class X11Test : public testing::Test {
protected:
    void SetUp() override {
        std::string why_not;
        display = shared_xvfb(why_not);
        if (display.empty()) GTEST_SKIP() << why_not;
        if (!xdotool_installed()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool): X11 tests skipped";
        // Every test starts with the pointer in the corner; a warp is not input, so no test sees it.
        ASSERT_TRUE(xdotool({"mousemove", "0", "0"}));
    }
    std::string display;
};

template <class T>
class Collected {
public:
    void add(const T& item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(item);
        }
        changed_.notify_all();
    }
    // Waits until at least `count` items are in; false when `patience` ran out first.
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return items_.size() >= count; });
    }
    template <class Predicate>
    bool wait_until(Predicate predicate) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return predicate(items_); });
    }
    std::vector<T> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
};

// The primary monitor's size in physical pixels, through the listener's own monitor lookup on a
// connection of its own: the whole screen when no monitor is marked primary; 0,0 when the display
// cannot be reached. `display_name` empty: the DISPLAY environment variable.
platform::PhysicalSize primary_screen_size_x11(const std::string& display_name = {});

}  // namespace x11_test
