/*
 * Copies the primary screen's width and height, in that order, into a two-element array.
 */
#include "system_input/screen_size.hpp"

#include "platform/input.hpp"

namespace quenda {

std::array<std::uint32_t, 2> get_window_size(const platform::AppHandle& app) {
    auto size = platform::primary_screen_size(app);
    return {size.width, size.height};
}

}  // namespace quenda
