// UTF-8 checks and repairs on any bytes: both repairs give well-formed text, and leave
// well-formed text as it is.

#include <cstdint>
#include <string_view>

#include "../fuzz_check.hpp"
#include "platform/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool valid = platform::is_valid_utf8(input);
    const std::string repaired = platform::to_well_formed_utf8(input);
    const std::string lossy = platform::to_utf8_lossy(input);
    FUZZ_CHECK(platform::is_valid_utf8(repaired), "the repair is not well-formed");
    FUZZ_CHECK(platform::is_valid_utf8(lossy), "the lossy repair is not well-formed");
    if (valid) {
        FUZZ_CHECK(repaired == input, "the repair changed well-formed text");
        FUZZ_CHECK(lossy == input, "the lossy repair changed well-formed text");
    } else {
        FUZZ_CHECK(repaired != input, "ill-formed text came back unchanged");
    }
    FUZZ_CHECK(platform::to_well_formed_utf8(repaired) == repaired, "a repaired text changes when repaired again");
    return 0;
}
