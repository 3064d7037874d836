// The entry points of platform::Url: parsing, alone or against a base.
#include "platform/url.hpp"

#include "special_schemes.hpp"
#include "url_parser.hpp"

namespace platform {

Result<Url> Url::parse(std::string_view input, const Url* base) { return UrlParser::parse(input, base); }

Result<Url> Url::parse(std::string_view input, std::string_view base) {
    auto parsed_base = UrlParser::parse(base, nullptr);
    if (!parsed_base) return make_error("the base URL is not valid: " + parsed_base.error());
    return UrlParser::parse(input, &*parsed_base);
}

bool Url::is_special() const { return url_detail::is_special_scheme(scheme_); }

}  // namespace platform
