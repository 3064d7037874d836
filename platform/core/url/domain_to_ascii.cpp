/*
 * Converts a domain to ASCII label by label, with labels ending at a dot or one of three other
 * full stops. ASCII labels without an ACE prefix are only lower-cased; every other label goes
 * through label_to_ascii. The labels are joined again with plain dots.
 */
#include "domain_to_ascii.hpp"

#include "idna_label.hpp"

namespace platform::url_detail {

namespace {

bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

void append_ascii_lower(std::string& out, std::string_view text) {
    for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
}

// Matches "xn--" in any case, so "XN--abc" is lower-cased and sent to label conversion.
bool starts_with_ace_prefix(std::string_view label) {
    return label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') && (label[1] == 'n' || label[1] == 'N') &&
           label[2] == '-' && label[3] == '-';
}

// Label separators: "." and the three full stops that UTS #46 maps to it.
std::size_t separator_length(std::string_view text, std::size_t i) {
    if (text[i] == '.') return 1;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\xE3\x80\x82") || rest.starts_with("\xEF\xBC\x8E") || rest.starts_with("\xEF\xBD\xA1")) {
        return 3;
    }
    return 0;
}

}  // namespace

Result<std::string> domain_to_ascii(std::string_view domain) {
    std::string result;
    result.reserve(domain.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i <= domain.size(); ++i) {
        // One past the end counts as a separator of length 1, so the last label is converted too;
        // "a." ends with an empty label and stays "a.".
        const std::size_t separator = i < domain.size() ? separator_length(domain, i) : 1;
        if (separator == 0) continue;
        const std::string_view label = domain.substr(start, i - start);
        if (is_ascii(label) && !starts_with_ace_prefix(label)) {
            // For ASCII, all of UTS #46 comes down to lower-casing.
            append_ascii_lower(result, label);
        } else {
            std::string lowered;
            if (is_ascii(label)) append_ascii_lower(lowered, label);
            auto converted = label_to_ascii(lowered.empty() ? label : std::string_view(lowered));
            if (!converted) return converted;
            result += *converted;
        }
        if (i < domain.size()) result.push_back('.');
        // Skips the rest of a three-byte separator, so the next label starts just after it.
        i += separator - 1;
        start = i + 1;
    }
    // Only a name that yields nothing, such as "", fails here; "." gives "." and passes.
    if (result.empty()) return make_error("the host name is empty");
    return result;
}

}  // namespace platform::url_detail
