/*
 * Polls the condition every 2 milliseconds until it is true or the limit has passed, returning
 * whether it held; the condition is checked at least once.
 */
#include "test_support/wait_until.hpp"

#include <thread>

namespace test_support {

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test_support
