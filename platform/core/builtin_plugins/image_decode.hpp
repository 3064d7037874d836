#pragma once
// Images from bytes, decoded with gdk-pixbuf (it needs no display, so tests decode real files),
// and images made from raw RGBA pixels.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/tray_menus.hpp"
#include "platform/result.hpp"

namespace platform::detail {

// The largest width or height taken in: an icon never comes near it, and it keeps a hostile
// file from making the host allocate gigabytes. A file must declare a size within it before
// any of it is decoded.
inline constexpr std::uint32_t max_image_side = 8192;
// The most bytes an encoded image (or an image file) may have.
inline constexpr std::size_t max_image_bytes = 32 * 1024 * 1024;

// Decodes an encoded image to RGBA: PNG, JPEG, GIF, BMP, ICO or TGA (image_header.hpp). An
// ICO file gives its largest picture.
Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes);

// An image of raw pixels; refused unless there are exactly width * height * 4 bytes.
Result<RgbaImage> make_rgba_image(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// The image encoded as PNG (for panels that want an icon file).
Result<std::vector<std::uint8_t>> encode_png(const RgbaImage& image);

}  // namespace platform::detail
