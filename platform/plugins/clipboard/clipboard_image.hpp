#pragma once
// Clipboard images as they cross the bridge: {width, height, rgba}, where rgba is the pixels as
// Base64 text (8-bit red, green, blue, alpha; rows top first, no padding), so a call stays one
// JSON value.

#include "platform/call.hpp"
#include "platform/clipboard.hpp"
#include "platform/json.hpp"

namespace plugins::clipboard {

// Larger images are refused before any memory is taken for them: no side longer than
// max_image_side, and no more than max_image_pixels in all (256 MiB of pixels).
inline constexpr std::uint32_t max_image_side = 16384;
inline constexpr std::uint64_t max_image_pixels = std::uint64_t(1) << 26;

platform::Conversion<platform::ClipboardImage> image_from_json(const platform::Json& value);
platform::Json image_to_json(const platform::ClipboardImage& image);

}  // namespace plugins::clipboard
