// Image decoding on any bytes: an image comes out within the size limit with all its pixels,
// or a refusal does. Run with an allocation limit (libFuzzer's -malloc_limit_mb, or the cap of
// the replays), so that memory set aside for what a file merely claims is caught as well.

#include <cstdint>
#include <span>

#include "../fuzz_check.hpp"
#include "builtin_plugins/image_decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = platform::detail::decode_image(std::span<const std::uint8_t>(data, size));
    if (!image) {
        FUZZ_CHECK(!image.error().empty(), "a refusal without a reason");
        return 0;
    }
    using platform::detail::max_image_side;
    FUZZ_CHECK(image->width >= 1 && image->width <= max_image_side, "an image width outside the limit");
    FUZZ_CHECK(image->height >= 1 && image->height <= max_image_side, "an image height outside the limit");
    FUZZ_CHECK(image->rgba.size() == std::size_t(image->width) * image->height * 4, "an image without all its pixels");
    return 0;
}
