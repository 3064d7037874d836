#include "patterns.hpp"

#include <string>
#include <utility>
#include <vector>

namespace platform::grants {

namespace {

// Glob match by dynamic programming over (pattern position, text position), so no pattern can
// make matching slow, walking the text from its end and keeping two columns of pattern
// positions, so a long text costs no memory. "*" matches any run that does not contain
// `barrier` (without a barrier, any run); with `globstar`, "**" matches any run whatsoever.
bool match(std::string_view pattern, std::string_view text, std::optional<char> barrier, bool globstar) {
    const std::size_t P = pattern.size(), T = text.size();
    // column[i]: pattern from i matches text from j; after[i]: the same for text from j + 1.
    std::vector<char> column(P + 1, 0), after(P + 1, 0);
    const auto may_take = [&](char c) { return !barrier || c != *barrier; };
    for (std::size_t j = T + 1; j-- > 0;) {
        column[P] = j == T;
        for (std::size_t i = P; i-- > 0;) {
            const bool star = pattern[i] == '*';
            const bool double_star = star && globstar && i + 1 < P && pattern[i + 1] == '*';
            bool result;
            if (star) {
                const std::size_t next = double_star ? i + 2 : i + 1;
                result = column[next] || (j < T && (double_star || may_take(text[j])) && after[i]);
            } else if (pattern[i] == '?') {
                result = j < T && may_take(text[j]) && after[i + 1];
            } else {
                result = j < T && pattern[i] == text[j] && after[i + 1];
            }
            column[i] = result;
        }
        std::swap(column, after);
    }
    return after[0];
}

struct UrlPattern {
    std::string_view scheme;
    std::string_view host;
    std::optional<std::string_view> port;
    std::string_view path;
};

std::optional<UrlPattern> read_pattern(std::string_view pattern) {
    auto separator = pattern.find("://");
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    UrlPattern parsed;
    parsed.scheme = pattern.substr(0, separator);
    auto rest = pattern.substr(separator + 3);
    auto slash = rest.find('/');
    auto authority = rest.substr(0, slash);
    parsed.path = slash == std::string_view::npos ? std::string_view("/**") : rest.substr(slash);
    auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        parsed.port = authority.substr(colon + 1);
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) return std::nullopt;
    parsed.host = authority;
    return parsed;
}

}  // namespace

bool glob_matches(std::string_view pattern, std::string_view text) {
    // Most patterns are plain names (every operation key of the program's table).
    if (pattern.find_first_of("*?") == std::string_view::npos) return pattern == text;
    return match(pattern, text, std::nullopt, false);
}

std::optional<bool> url_matches_pattern(std::string_view pattern, const Url& url) {
    auto parsed = read_pattern(pattern);
    if (!parsed) return std::nullopt;
    if (!glob_matches(parsed->scheme, url.scheme())) return false;
    std::string hostname = url.hostname();
    if (hostname.empty() || !glob_matches(parsed->host, hostname)) return false;
    std::string port = url.port();
    if (parsed->port ? port.empty() || !glob_matches(*parsed->port, port) : !port.empty()) return false;
    const std::string pathname = url.pathname();
    return match(parsed->path, pathname.empty() ? std::string_view("/") : std::string_view(pathname), '/', true);
}

}  // namespace platform::grants
