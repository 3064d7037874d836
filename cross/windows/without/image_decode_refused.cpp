// Images are decoded with gdk-pixbuf, which has no mingw build: in this build the image
// service and icon files refuse, with a text that says why.

#include "builtin_plugins/image_decode.hpp"

namespace platform::detail {

namespace {

Error unavailable() { return make_error("images cannot be decoded or encoded in this build"); }

}  // namespace

Result<RgbaImage> decode_image(std::span<const std::uint8_t>) { return unavailable(); }

Result<RgbaImage> make_rgba_image(std::vector<std::uint8_t>, std::uint32_t, std::uint32_t) { return unavailable(); }

Result<std::vector<std::uint8_t>> encode_png(const RgbaImage&) { return unavailable(); }

}  // namespace platform::detail
