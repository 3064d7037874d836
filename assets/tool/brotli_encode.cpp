/*
 * Compresses one asset in a single call into a buffer sized to brotli's worst-case bound, then
 * shrinks it to the bytes written, with the window the decoder expects; a zero bound is reported
 * as too large.
 */
#include "brotli_encode.hpp"

#include <cstdint>

#include <brotli/encode.h>

namespace quenda::assets {

platform::Result<std::string> compress_brotli(std::string_view content, int quality) {
    std::string stored(BrotliEncoderMaxCompressedSize(content.size()), '\0');
    if (stored.empty()) return platform::make_error("input too large to compress");
    // Goes in as the capacity and comes back as the length written.
    std::size_t stored_size = stored.size();
    const int ok = BrotliEncoderCompress(quality, kBrotliWindowBits, BROTLI_MODE_GENERIC, content.size(),
                                         reinterpret_cast<const std::uint8_t*>(content.data()), &stored_size,
                                         reinterpret_cast<std::uint8_t*>(stored.data()));
    if (!ok) return platform::make_error("brotli compression failed");
    stored.resize(stored_size);
    return stored;
}

}  // namespace quenda::assets
