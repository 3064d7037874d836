// The URL parser on any bytes, alone and against a base: whatever it gives back as `href`
// must parse again, to the same `href`.

#include <cstdint>
#include <string_view>

#include "../fuzz_check.hpp"
#include "platform/url.hpp"

namespace {

void check_reparse(const platform::Url& url) {
    const std::string href = url.href();
    auto again = platform::Url::parse(href);
    FUZZ_CHECK(again.ok(), "the parser refuses its own href");
    FUZZ_CHECK(again->href() == href, "parsing an href again gives another href");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static const auto base = platform::Url::parse("https://user:pw@example.com:8443/dir/page?q=1#top");
    static const auto file_base = platform::Url::parse("file:///C:/dir/file");
    if (auto url = platform::Url::parse(input)) check_reparse(*url);
    if (auto url = platform::Url::parse(input, &*base)) check_reparse(*url);
    if (auto url = platform::Url::parse(input, &*file_base)) check_reparse(*url);
    return 0;
}
