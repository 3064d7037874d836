#pragma once
// What an encoded image says about itself before any of it is decoded: its format and the size
// it declares. The image service decides from this whether to decode at all, because a decoder
// sets aside memory for the size a file declares (or for a header as long as it claims to be)
// before it finds out that the file holds nothing of the kind.
//
// Only the formats read here are decoded: PNG, JPEG, GIF, BMP, ICO (a BMP picture wrapped as an
// icon file of one picture) and TGA.

#include <cstdint>
#include <span>
#include <string>

#include "platform/result.hpp"

namespace platform::detail {

struct ImageHeader {
    const char* format = "";  // the decoder's name for it: "png", "jpeg", "gif", "bmp", "ico", "tga"
    // The largest width and height that decoding may set aside memory for: for a GIF, its
    // screen or the farthest edge of any of its frames.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format and declared size, or why the bytes are not an image that is decoded here.
Result<ImageHeader> read_image_header(std::span<const std::uint8_t> bytes);

}  // namespace platform::detail
