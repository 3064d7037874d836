#pragma once
// Waiting for what another thread or process does at a moment of its own.

#include <chrono>
#include <functional>

namespace test_support {

// Whether `condition` came to hold within `limit` (it is asked every few milliseconds).
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace test_support
