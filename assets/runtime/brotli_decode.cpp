/*
 * Turns one stored brotli stream back into its content with the streaming decoder. It feeds the
 * input in slices of at most kChunk bytes and drains output through a fixed buffer of the same
 * size into a growing string. A new slice is fed only after the decoder has taken the whole
 * previous one, so the count of fed bytes tells whether input remains. Success counts only when
 * every stored byte was consumed.
 */
#include "assets/brotli_decode.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <brotli/decode.h>

namespace quenda::assets {
namespace {

constexpr std::size_t kChunk = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::string> decompress_brotli(std::string_view stored) {
    // The deleter destroys the decoder on every return path, failures included.
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    const auto* input = reinterpret_cast<const std::uint8_t*>(stored.data());
    std::size_t fed = 0;
    const std::uint8_t* next_in = input;
    std::size_t available_in = 0;
    std::array<std::uint8_t, kChunk> buffer;
    std::string content;

    for (;;) {
        // For 10,000 stored bytes the slices are 4,096, 4,096 and 1,808 bytes.
        if (available_in == 0 && fed < stored.size()) {
            next_in = input + fed;
            available_in = std::min(kChunk, stored.size() - fed);
            fed += available_in;
        }
        std::uint8_t* next_out = buffer.data();
        std::size_t available_out = buffer.size();
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // Keeps whatever this round produced before looking at the result, so output written in
        // the same call that reports success is not lost.
        content.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);

        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the stored value is not what was built.
                if (available_in != 0 || fed != stored.size()) return std::nullopt;
                return content;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                if (fed == stored.size()) return std::nullopt;  // truncated
                break;
            // The buffer filled up; the next round drains more with the input position unchanged.
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace quenda::assets
