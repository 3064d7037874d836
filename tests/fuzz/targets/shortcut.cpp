// Shortcut texts as pages register them: a text that parses is written back as a text that
// parses to the same shortcut.

#include <cstdint>
#include <string_view>

#include "../fuzz_check.hpp"
#include "platform/global_shortcut.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto shortcut = platform::parse_shortcut(input);
    if (!shortcut) {
        FUZZ_CHECK(!shortcut.error().empty(), "a refusal without a reason");
        return 0;
    }
    auto again = platform::parse_shortcut(shortcut->text());
    FUZZ_CHECK(again.ok(), "the text of a shortcut does not parse");
    FUZZ_CHECK(again->text() == shortcut->text() && again->id() == shortcut->id(),
               "the text of a shortcut parses to another shortcut");
    return 0;
}
