// The product logo as the default icon of every window, decoded from config/logo at build time.

#include <cstddef>

#include "config/app_config.hpp"

namespace quenda {

namespace generated {
extern const std::size_t default_window_icon_width;
extern const std::size_t default_window_icon_height;
extern const unsigned char default_window_icon_rgba[];
}  // namespace generated

platform::WindowIcon default_window_icon() {
    platform::WindowIcon icon;
    icon.width = static_cast<std::uint32_t>(generated::default_window_icon_width);
    icon.height = static_cast<std::uint32_t>(generated::default_window_icon_height);
    icon.rgba = {generated::default_window_icon_rgba, std::size_t{icon.width} * icon.height * 4};
    return icon;
}

}  // namespace quenda
