#include "open_address.hpp"

#include "platform/url.hpp"

namespace plugins {

namespace {
const char* const allowed_note = " (only http, https and mailto addresses are opened)";
}

platform::Result<std::string> openable_address(std::string_view text) {
    auto url = platform::Url::parse(text);
    if (!url) return platform::make_error("refused to open \"" + std::string(text) + "\": not an address" + allowed_note);
    const std::string& scheme = url->scheme();
    if (scheme != "http" && scheme != "https" && scheme != "mailto")
        return platform::make_error("refused to open \"" + std::string(text) + "\": " + scheme + ": addresses are not opened" +
                                    allowed_note);
    // The serialised form never begins with "-", so the opener cannot read it as an option.
    return url->href();
}

}  // namespace plugins
