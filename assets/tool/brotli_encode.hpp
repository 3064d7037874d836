#pragma once
// Compression of one asset into the stream the table stores.

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace quenda::assets {

// The window the decoder of the program expects: 2^22 bytes.
inline constexpr int kBrotliWindowBits = 22;

// One complete brotli stream of `content` (window 22 bits, quality 0 to 11).
platform::Result<std::string> compress_brotli(std::string_view content, int quality);

}  // namespace quenda::assets
