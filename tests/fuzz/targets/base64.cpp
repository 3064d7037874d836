// The bridge's Base64 on any text: a text it decodes is the one text of its bytes, and any
// bytes encode to a text that decodes back to them.

#include <cstdint>
#include <string_view>

#include "../fuzz_check.hpp"
#include "platform/base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (auto bytes = platform::decode_base64(input))
        FUZZ_CHECK(platform::encode_base64(*bytes) == input, "a decoded text is not the text of its bytes");
    const std::string text = platform::encode_base64(input);
    auto back = platform::decode_base64(text);
    FUZZ_CHECK(back && *back == input, "encoded bytes do not decode back");
    return 0;
}
