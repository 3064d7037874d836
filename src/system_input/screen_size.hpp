#pragma once

#include <array>
#include <cstdint>

#include "platform/app.hpp"

namespace quenda {

// [width, height] of the primary screen in physical pixels.
std::array<std::uint32_t, 2> get_window_size(const platform::AppHandle& app);

}  // namespace quenda
