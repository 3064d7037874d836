/*
 * Parses version texts of the form major.minor.patch with an optional -pre-release and +build
 * part, and orders two parsed versions by semantic-versioning precedence. Parsing peels off the
 * build metadata first, then the pre-release, then reads the three numbers. Comparison looks at
 * the numbers, then at the pre-release, and never at the build metadata.
 */
#include <charconv>

#include "platform/context.hpp"

namespace platform {

namespace {

bool parse_number(std::string_view text, std::uint64_t& out) {
    // Refuses empty text and leading zeros ("01") but accepts a lone "0"; from_chars must consume
    // every character, so "1a", "-1" and values past 64 bits fail.
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Each dot-separated identifier must be non-empty and made of ASCII letters, digits and hyphens;
// with the flag set, an all-digit identifier may not start with zero, so "alpha.01" fails as a
// pre-release but passes as build metadata.
bool valid_identifiers(std::string_view text, bool numeric_no_leading_zero) {
    if (text.empty()) return false;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto dot = text.find('.', start);
        auto part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty()) return false;
        bool numeric = true;
        for (char c : part) {
            bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (!alnum) return false;
            if (c < '0' || c > '9') numeric = false;
        }
        if (numeric_no_leading_zero && numeric && part.size() > 1 && part[0] == '0') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    std::string_view rest = text;
    // '+' is split off before '-' because build metadata may hold hyphens: in "1.0.0+b-1" the '-'
    // belongs to the build part.
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        version.build = std::string(rest.substr(plus + 1));
        if (!valid_identifiers(version.build, false)) return make_error("invalid build metadata in version: " + std::string(text));
        rest = rest.substr(0, plus);
    }
    if (auto dash = rest.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(rest.substr(dash + 1));
        if (!valid_identifiers(version.pre_release, true))
            return make_error("invalid pre-release in version: " + std::string(text));
        rest = rest.substr(0, dash);
    }
    std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3; ++i) {
        auto dot = rest.find('.');
        if ((i < 2) == (dot == std::string_view::npos)) return make_error("not a semantic version: " + std::string(text));
        if (!parse_number(rest.substr(0, dot), *fields[i])) return make_error("not a semantic version: " + std::string(text));
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    }
    return version;
}

int compare_semantic_versions(const SemanticVersion& a, const SemanticVersion& b) {
    auto cmp = [](std::uint64_t x, std::uint64_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (int c = cmp(a.major, b.major)) return c;
    if (int c = cmp(a.minor, b.minor)) return c;
    if (int c = cmp(a.patch, b.patch)) return c;
    // A version with a pre-release ranks below the same version without one.
    if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
    std::string_view x = a.pre_release, y = b.pre_release;
    // When every shared identifier is equal, the side with fewer identifiers ranks lower, so
    // "alpha" is below "alpha.1".
    while (!x.empty() || !y.empty()) {
        if (x.empty()) return -1;
        if (y.empty()) return 1;
        auto xd = x.find('.'), yd = y.find('.');
        auto xp = x.substr(0, xd), yp = y.substr(0, yd);
        std::uint64_t xn = 0, yn = 0;
        // An identifier counts as numeric when from_chars consumes all of it, so "alpha.2" ranks
        // below "alpha.11" by value, where text order would give the opposite.
        bool xnum = std::from_chars(xp.data(), xp.data() + xp.size(), xn).ptr == xp.data() + xp.size();
        bool ynum = std::from_chars(yp.data(), yp.data() + yp.size(), yn).ptr == yp.data() + yp.size();
        if (xnum && ynum) {
            if (int c = cmp(xn, yn)) return c;
        } else if (xnum != ynum) {
            return xnum ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
        } else if (int c = xp.compare(yp)) {
            return c < 0 ? -1 : 1;
        }
        x = xd == std::string_view::npos ? std::string_view{} : x.substr(xd + 1);
        y = yd == std::string_view::npos ? std::string_view{} : y.substr(yd + 1);
    }
    return 0;
}

}  // namespace platform
