#pragma once
// Decompression of one stored asset stream.

#include <optional>
#include <string>
#include <string_view>

namespace quenda::assets {

// The content of one complete brotli stream, or none when the stream is corrupt, truncated or
// followed by stray bytes. Reads and writes 4,096 bytes at a time into a growing buffer.
std::optional<std::string> decompress_brotli(std::string_view stored);

}  // namespace quenda::assets
