/*
 * Parses URL text, alone or against a base URL, with a state machine over one prepared string.
 * parse cleans the input, then run calls step once for each position and again at the end. step
 * dispatches on state_ to a state method, which may add to buffer_ or url_, switch state_ and move
 * pointer_. A state that moves pointer_ back by one has the same character read again by the next
 * state, because run always advances after a step. A failure stores a reason and ends the run.
 */
#include "url_parser.hpp"

#include "host_parser.hpp"
#include "percent_encoding.hpp"
#include "platform/utf8.hpp"
#include "special_schemes.hpp"
#include "url_path.hpp"

namespace platform {

using url_detail::EncodeSet;

namespace {

bool is_ascii_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
char to_lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// Browsers ignore surrounding blanks and controls, and tabs and line breaks anywhere (they come
// from pasted or wrapped text); the input is also made well-formed UTF-8 here, so that the state
// machine can look at single bytes.
std::string prepare_input(std::string_view raw) {
    // Converting first means the trim and removal below act on a well-formed string; every byte
    // they drop is ASCII, so no code point is split.
    std::string text = platform::to_well_formed_utf8(raw);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    std::string out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

}  // namespace

Result<Url> UrlParser::parse(std::string_view input, const Url* base) {
    return UrlParser(prepare_input(input), base).run();
}

Result<Url> UrlParser::run() {
    const auto size = static_cast<std::ptrdiff_t>(input_.size());
    for (;;) {
        // After the last character, pointer_ equals the input size, so the state reached there
        // gets an end-of-input step before the loop stops.
        c_ = at(pointer_);
        if (!step()) return make_error(error_);
        if (pointer_ >= size) break;
        ++pointer_;
    }
    return std::move(url_);
}

std::string_view UrlParser::remaining() const {
    const auto next = static_cast<std::size_t>(pointer_ + 1);
    return next < input_.size() ? std::string_view(input_).substr(next) : std::string_view();
}

std::string_view UrlParser::rest() const {
    const auto here = static_cast<std::size_t>(pointer_);
    return here < input_.size() ? std::string_view(input_).substr(here) : std::string_view();
}

bool UrlParser::fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

// Every change of scheme goes through here, so special_, which many states branch on, always
// matches the scheme.
void UrlParser::set_scheme(std::string scheme) {
    url_.scheme_ = std::move(scheme);
    special_ = url_detail::is_special_scheme(url_.scheme_);
}

// Needs a non-null base_; only states reached from a base call it.
void UrlParser::copy_authority_from_base() {
    url_.username_ = base_->username_;
    url_.password_ = base_->password_;
    url_.host_ = base_->host_;
    url_.port_ = base_->port_;
}

bool UrlParser::step() {
    switch (state_) {
        case State::scheme_start: return scheme_start_state();
        case State::scheme: return scheme_state();
        case State::no_scheme: return no_scheme_state();
        case State::special_relative_or_authority: return special_relative_or_authority_state();
        case State::path_or_authority: return path_or_authority_state();
        case State::relative: return relative_state();
        case State::relative_slash: return relative_slash_state();
        case State::special_authority_slashes: return special_authority_slashes_state();
        case State::special_authority_ignore_slashes: return special_authority_ignore_slashes_state();
        case State::authority: return authority_state();
        case State::host: return host_state();
        case State::port: return port_state();
        case State::file: return file_state();
        case State::file_slash: return file_slash_state();
        case State::file_host: return file_host_state();
        case State::path_start: return path_start_state();
        case State::path: return path_state();
        case State::opaque_path: return opaque_path_state();
        case State::query: return query_state();
        case State::fragment: return fragment_state();
    }
    return fail("internal error: unknown parser state");
}

// Anything but a letter means there is no scheme: pointer_ goes back so that no_scheme reads the
// same character.
bool UrlParser::scheme_start_state() {
    if (is_ascii_alpha(c_)) {
        buffer_.push_back(to_lower(c_));
        state_ = State::scheme;
    } else {
        state_ = State::no_scheme;
        --pointer_;
    }
    return true;
}

bool UrlParser::scheme_state() {
    if (is_ascii_alpha(c_) || is_ascii_digit(c_) || c_ == '+' || c_ == '-' || c_ == '.') {
        buffer_.push_back(to_lower(c_));
        return true;
    }
    if (c_ != ':') {
        // Not a scheme after all ("example.com/x", "c++ notes"): read the input again as a
        // relative URL.
        buffer_.clear();
        state_ = State::no_scheme;
        pointer_ = -1;
        return true;
    }
    set_scheme(std::move(buffer_));
    buffer_.clear();
    // "file" is checked first because it has its own states. A special scheme equal to the base's
    // may still be relative ("http:x" against an http base). A non-special scheme followed by "/"
    // may have an authority, and that "/" is skipped. Anything else, as in "mailto:x", has an
    // opaque path held in one segment.
    if (url_.scheme_ == "file") {
        state_ = State::file;
    } else if (special_ && base_ && base_->scheme_ == url_.scheme_) {
        state_ = State::special_relative_or_authority;
    } else if (special_) {
        state_ = State::special_authority_slashes;
    } else if (remaining().starts_with('/')) {
        state_ = State::path_or_authority;
        ++pointer_;
    } else {
        url_.opaque_path_ = true;
        url_.path_.assign(1, std::string());
        state_ = State::opaque_path;
    }
    return true;
}

bool UrlParser::no_scheme_state() {
    if (!base_) return fail("the URL has no scheme (a relative URL needs a base URL)");
    // Against a base with an opaque path, only a fragment can be resolved: "#x" keeps the base's
    // scheme, path and query and starts a new fragment.
    if (base_->opaque_path_ && c_ != '#') {
        return fail("a relative URL cannot be resolved against a base URL that has an opaque path");
    }
    if (base_->opaque_path_) {
        set_scheme(base_->scheme_);
        url_.opaque_path_ = true;
        url_.path_ = base_->path_;
        url_.query_ = base_->query_;
        url_.fragment_ = std::string();
        state_ = State::fragment;
    } else {
        // Any other input is read again from its first character as relative to the base.
        state_ = base_->scheme_ != "file" ? State::relative : State::file;
        --pointer_;
    }
    return true;
}

bool UrlParser::special_relative_or_authority_state() {
    // "//" starts a new authority. The pointer moves onto the second "/", so the next step starts
    // after it.
    if (c_ == '/' && remaining().starts_with('/')) {
        state_ = State::special_authority_ignore_slashes;
        ++pointer_;
    } else {
        state_ = State::relative;
        --pointer_;
    }
    return true;
}

bool UrlParser::path_or_authority_state() {
    if (c_ == '/') {
        state_ = State::authority;
    } else {
        state_ = State::path;
        --pointer_;
    }
    return true;
}

// Input with no leading slash inherits the base's authority, path and query and replaces only what
// it brings. "?q" replaces only the query and "#f" only the fragment, while empty input changes
// nothing. Anything else drops the query and shortens the base path before the new path is read.
bool UrlParser::relative_state() {
    set_scheme(base_->scheme_);
    if (c_ == '/' || is_backslash_separator()) {
        state_ = State::relative_slash;
        return true;
    }
    copy_authority_from_base();
    url_.path_ = base_->path_;
    url_.query_ = base_->query_;
    if (c_ == '?') {
        url_.query_ = std::string();
        state_ = State::query;
    } else if (c_ == '#') {
        url_.fragment_ = std::string();
        state_ = State::fragment;
    } else if (c_ != kEof) {
        url_.query_.reset();
        url_detail::shorten_path(url_.path_, url_.scheme_);
        state_ = State::path;
        --pointer_;
    }
    return true;
}

bool UrlParser::relative_slash_state() {
    // For special schemes a backslash counts as a slash, so both "\\h" and "//h" start an
    // authority. A single slash keeps the base's authority but not its path.
    if (special_ && (c_ == '/' || c_ == '\\')) {
        state_ = State::special_authority_ignore_slashes;
    } else if (c_ == '/') {
        state_ = State::authority;
    } else {
        copy_authority_from_base();
        state_ = State::path;
        --pointer_;
    }
    return true;
}

bool UrlParser::special_authority_slashes_state() {
    if (c_ == '/' && remaining().starts_with('/')) {
        ++pointer_;
    } else {
        --pointer_;
    }
    state_ = State::special_authority_ignore_slashes;
    return true;
}

bool UrlParser::special_authority_ignore_slashes_state() {
    if (c_ != '/' && c_ != '\\') {
        state_ = State::authority;
        --pointer_;
    }
    return true;
}

// buffer_ collects text until "@" or the end of the authority, because only then is it known
// whether the text was user information or the host.
bool UrlParser::authority_state() {
    if (c_ == '@') {
        // Everything before the last "@" is the user information; an earlier "@" belongs to it.
        if (at_sign_seen_) buffer_.insert(0, "%40");
        at_sign_seen_ = true;
        // The first ":" over all the "@" seen splits username from password, so "a:b:c@h" has
        // password "b%3Ac".
        for (std::size_t i = 0; i < buffer_.size(); ++i) {
            if (buffer_[i] == ':' && !password_token_seen_) {
                password_token_seen_ = true;
                continue;
            }
            std::string& target = password_token_seen_ ? url_.password_ : url_.username_;
            url_detail::append_percent_encoded(target, std::string_view(buffer_).substr(i, 1), EncodeSet::userinfo);
        }
        buffer_.clear();
    } else if (ends_authority()) {
        if (at_sign_seen_ && buffer_.empty()) return fail("the URL has user information but no host");
        // Read what came after the user information again, as the host.
        pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
        buffer_.clear();
        state_ = State::host;
    } else {
        buffer_.push_back(static_cast<char>(c_));
    }
    return true;
}

bool UrlParser::host_state() {
    // A ":" inside "[...]" belongs to an IPv6 address, not to the port.
    if (c_ == ':' && !inside_brackets_) {
        if (buffer_.empty()) return fail("the host is empty");
        auto host = url_detail::parse_host(buffer_, !special_);
        if (!host) return fail(host.error());
        url_.host_ = std::move(*host);
        buffer_.clear();
        state_ = State::port;
    } else if (ends_authority()) {
        --pointer_;
        if (special_ && buffer_.empty()) return fail("the host is empty");
        // Other schemes may have an empty host: "foo://" and "foo:///x".
        auto host = url_detail::parse_host(buffer_, !special_);
        if (!host) return fail(host.error());
        url_.host_ = std::move(*host);
        buffer_.clear();
        state_ = State::path_start;
    } else {
        if (c_ == '[') inside_brackets_ = true;
        if (c_ == ']') inside_brackets_ = false;
        buffer_.push_back(static_cast<char>(c_));
    }
    return true;
}

bool UrlParser::port_state() {
    if (is_ascii_digit(c_)) {
        buffer_.push_back(static_cast<char>(c_));
        return true;
    }
    if (!ends_authority()) return fail("the port is not a number");
    if (!buffer_.empty()) {
        std::uint32_t port = 0;
        for (char digit : buffer_) {
            port = port * 10 + static_cast<std::uint32_t>(digit - '0');
            // Checking after each digit keeps the value within 32 bits however many digits follow.
            // Leading zeros are allowed, so "0080" is 80.
            if (port > 65535) return fail("the port is out of range (0 to 65535)");
        }
        if (url_detail::default_port(url_.scheme_) == port) {
            url_.port_.reset();
        } else {
            url_.port_ = static_cast<std::uint16_t>(port);
        }
        buffer_.clear();
    }
    state_ = State::path_start;
    --pointer_;
    return true;
}

// The host starts empty. A file base lends its host, path and query to input that has no leading
// slash, much as relative_state does.
bool UrlParser::file_state() {
    set_scheme("file");
    url_.host_ = std::string();
    if (c_ == '/' || c_ == '\\') {
        state_ = State::file_slash;
    } else if (base_ && base_->scheme_ == "file") {
        url_.host_ = base_->host_;
        url_.path_ = base_->path_;
        url_.query_ = base_->query_;
        if (c_ == '?') {
            url_.query_ = std::string();
            state_ = State::query;
        } else if (c_ == '#') {
            url_.fragment_ = std::string();
            state_ = State::fragment;
        } else if (c_ != kEof) {
            url_.query_.reset();
            // A drive letter starts the path afresh instead of resolving against the base.
            if (!url_detail::starts_with_windows_drive_letter(rest())) {
                url_detail::shorten_path(url_.path_, url_.scheme_);
            } else {
                url_.path_.clear();
            }
            state_ = State::path;
            --pointer_;
        }
    } else {
        state_ = State::path;
        --pointer_;
    }
    return true;
}

bool UrlParser::file_slash_state() {
    if (c_ == '/' || c_ == '\\') {
        state_ = State::file_host;
        return true;
    }
    // A single leading slash keeps the base's host. It also keeps the base's first path segment
    // when is_normalized_windows_drive_letter accepts that segment and the rest of the input does
    // not start with a drive letter.
    if (base_ && base_->scheme_ == "file") {
        url_.host_ = base_->host_;
        if (!url_detail::starts_with_windows_drive_letter(rest()) && !base_->path_.empty() &&
            url_detail::is_normalized_windows_drive_letter(base_->path_[0])) {
            url_.path_.push_back(base_->path_[0]);
        }
    }
    state_ = State::path;
    --pointer_;
    return true;
}

bool UrlParser::file_host_state() {
    if (!(c_ == kEof || c_ == '/' || c_ == '\\' || c_ == '?' || c_ == '#')) {
        buffer_.push_back(static_cast<char>(c_));
        return true;
    }
    // The terminator is read again. For a drive letter buffer_ is kept, so path_state continues it
    // as the first segment.
    --pointer_;
    if (url_detail::is_windows_drive_letter(buffer_)) {
        // "file://C:/x": the drive letter is the first path segment, not a host.
        state_ = State::path;
    } else if (buffer_.empty()) {
        url_.host_ = std::string();
        state_ = State::path_start;
    } else {
        auto host = url_detail::parse_host(buffer_, false);
        if (!host) return fail(host.error());
        // "localhost" as a file host is stored as the empty host.
        if (*host == "localhost") host->clear();
        url_.host_ = std::move(*host);
        buffer_.clear();
        state_ = State::path_start;
    }
    return true;
}

bool UrlParser::path_start_state() {
    if (special_) {
        state_ = State::path;
        if (c_ != '/' && c_ != '\\') --pointer_;
    } else if (c_ == '?') {
        url_.query_ = std::string();
        state_ = State::query;
    } else if (c_ == '#') {
        url_.fragment_ = std::string();
        state_ = State::fragment;
    } else if (c_ != kEof) {
        state_ = State::path;
        if (c_ != '/') --pointer_;
    }
    return true;
}

// Each segment is collected percent-encoded in buffer_ and closed by a separator, "?", "#" or the
// end. So "/a/b/" yields a, b and an empty last segment.
bool UrlParser::path_state() {
    const bool separator = c_ == '/' || is_backslash_separator();
    if (!(c_ == kEof || separator || c_ == '?' || c_ == '#')) {
        const char byte = static_cast<char>(c_);
        url_detail::append_percent_encoded(buffer_, std::string_view(&byte, 1), EncodeSet::path);
        return true;
    }
    if (url_detail::is_double_dot_segment(buffer_)) {
        url_detail::shorten_path(url_.path_, url_.scheme_);
        // A dot segment that ends the path still adds an empty last segment, so the path is
        // written ending in "/".
        if (!separator) url_.path_.emplace_back();
    } else if (url_detail::is_single_dot_segment(buffer_)) {
        if (!separator) url_.path_.emplace_back();
    } else {
        // When is_windows_drive_letter accepts the first segment of a file URL, its second
        // character is made ":".
        if (url_.scheme_ == "file" && url_.path_.empty() && url_detail::is_windows_drive_letter(buffer_)) {
            buffer_[1] = ':';
        }
        url_.path_.push_back(std::move(buffer_));
    }
    buffer_.clear();
    if (c_ == '?') {
        url_.query_ = std::string();
        state_ = State::query;
    } else if (c_ == '#') {
        url_.fragment_ = std::string();
        state_ = State::fragment;
    }
    return true;
}

bool UrlParser::opaque_path_state() {
    if (c_ == '?') {
        url_.query_ = std::string();
        state_ = State::query;
    } else if (c_ == '#') {
        url_.fragment_ = std::string();
        state_ = State::fragment;
    } else if (c_ == ' ') {
        // An opaque path never ends in a bare space, so that it reads back the same once a
        // query or fragment after it is gone.
        const auto next = remaining();
        url_.path_[0] += next.starts_with('?') || next.starts_with('#') ? "%20" : " ";
    } else if (c_ != kEof) {
        const char byte = static_cast<char>(c_);
        // Only controls and bytes above 0x7E are encoded in an opaque path.
        url_detail::append_percent_encoded(url_.path_[0], std::string_view(&byte, 1), EncodeSet::c0_control);
    }
    return true;
}

// The whole query is buffered and encoded once at its end. Every entry into this state first sets
// query_ to an empty string, which the dereference below relies on.
bool UrlParser::query_state() {
    if (c_ == '#' || c_ == kEof) {
        url_detail::append_percent_encoded(*url_.query_, buffer_,
                                           special_ ? EncodeSet::special_query : EncodeSet::query);
        buffer_.clear();
        if (c_ == '#') {
            url_.fragment_ = std::string();
            state_ = State::fragment;
        }
    } else {
        buffer_.push_back(static_cast<char>(c_));
    }
    return true;
}

// The fragment runs to the end of the input, later "#" characters included. fragment_ is set to an
// empty string before every entry here.
bool UrlParser::fragment_state() {
    if (c_ != kEof) {
        const char byte = static_cast<char>(c_);
        url_detail::append_percent_encoded(*url_.fragment_, std::string_view(&byte, 1), EncodeSet::fragment);
    }
    return true;
}

}  // namespace platform
