/*
 * Parses a URL host in one of three ways: a bracketed IPv6 address, an opaque host for non-special
 * schemes, or a domain. A domain is percent-decoded, made ASCII, checked for forbidden characters
 * and, when it ends in a number, read as IPv4. Each way returns the host's serialised text or an
 * error.
 */
#include "host_parser.hpp"

#include "domain_to_ascii.hpp"
#include "ip_address.hpp"
#include "percent_encoding.hpp"
#include "platform/utf8.hpp"

namespace platform::url_detail {

namespace {

bool is_forbidden_host_code_point(unsigned char c) {
    switch (c) {
        case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
        case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
            return true;
        default:
            return false;
    }
}

bool is_forbidden_domain_code_point(unsigned char c) {
    // Domains refuse everything an opaque host refuses, plus all C0 controls, '%' and DEL.
    return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

Result<std::string> parse_opaque_host(std::string_view input) {
    for (char c : input) {
        if (is_forbidden_host_code_point(static_cast<unsigned char>(c))) {
            // Printable characters are named in the message, and controls and the space get a
            // general text.
            return make_error(c > ' ' ? std::string("the host contains the forbidden character '") + c + "'"
                                      : std::string("the host contains a control character or a space"));
        }
    }
    std::string out;
    append_percent_encoded(out, input, EncodeSet::c0_control);
    return out;
}

}  // namespace

Result<std::string> parse_host(std::string_view input, bool is_opaque) {
    if (input.starts_with('[')) {
        if (!input.ends_with(']')) return make_error("the IPv6 address has no closing ']'");
        // The brackets are removed for parsing and put back around the serialised address.
        auto address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address) return make_error("the IPv6 address is not valid");
        return "[" + serialize_ipv6(*address) + "]";
    }
    if (is_opaque) return parse_opaque_host(input);

    // A domain may be written percent-encoded; decoding can produce ill-formed UTF-8, which
    // turns into U+FFFD and so fails as a domain.
    const std::string domain = platform::to_well_formed_utf8(percent_decode(input));
    auto ascii = domain_to_ascii(domain);
    if (!ascii) return ascii;
    // This check comes after decoding, so a forbidden character that arrived percent-encoded, such
    // as "%2F" for '/', is caught too.
    for (char c : *ascii) {
        if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
            return make_error("the host name contains a character that no domain can hold");
        }
    }
    // A name whose last label is a number must be a valid IPv4 address, and is then returned in
    // IPv4 form rather than as a domain.
    if (ends_in_a_number(*ascii)) {
        auto address = parse_ipv4(*ascii);
        if (!address) return make_error("the host looks like an IPv4 address but is not a valid one");
        return serialize_ipv4(*address);
    }
    return ascii;
}

}  // namespace platform::url_detail
