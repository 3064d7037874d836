// Temporary: replaced by the URL Standard parser.
#include "platform/url.hpp"

namespace platform {

Result<Url> Url::parse(std::string_view input, const Url* base) {
    auto colon = input.find("://");
    if (colon == std::string_view::npos || colon == 0 || colon + 3 == input.size()) return make_error("invalid URL");
    Url url;
    url.scheme_ = std::string(input.substr(0, colon));
    url.host_ = std::string(input.substr(colon + 3));
    return url;
}
Result<Url> Url::parse(std::string_view input, std::string_view base) { return parse(input, nullptr); }
std::string Url::href() const { return scheme_ + "://" + host_.value_or(""); }
std::string Url::origin() const { return "null"; }
std::string Url::protocol() const { return scheme_ + ":"; }
std::string Url::username() const { return username_; }
std::string Url::password() const { return password_; }
std::string Url::host() const { return host_.value_or(""); }
std::string Url::hostname() const { return host_.value_or(""); }
std::string Url::port() const { return ""; }
std::string Url::pathname() const { return ""; }
std::string Url::search() const { return ""; }
std::string Url::hash() const { return ""; }
// Reports every URL as special, whatever its scheme.
bool Url::is_special() const { return true; }

}  // namespace platform
