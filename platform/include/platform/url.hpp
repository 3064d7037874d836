#pragma once
// URLs as the URL Standard (url.spec.whatwg.org) parses and serialises them. Host names go to
// their ASCII form (IDNA, through libidn2); "https://" alone, a bare word and an empty text are
// not absolute URLs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace platform {

class Url {
public:
    // Parses `input` as an absolute URL, or relative to `base` when one is given. The error
    // text says why the input is not a URL.
    static Result<Url> parse(std::string_view input, const Url* base = nullptr);
    // Parses `input` against a base given as text; fails when the base itself does not parse.
    static Result<Url> parse(std::string_view input, std::string_view base);

    // The serialised URL, as the URL API's href.
    std::string href() const;
    // The components as the URL API reports them.
    std::string origin() const;    // "null" for opaque origins
    std::string protocol() const;  // scheme + ":"
    std::string username() const;
    std::string password() const;
    std::string host() const;      // host[:port]
    std::string hostname() const;
    std::string port() const;      // "" when none
    std::string pathname() const;
    std::string search() const;    // "" or "?" + query
    std::string hash() const;      // "" or "#" + fragment

    const std::string& scheme() const { return scheme_; }
    bool has_opaque_path() const { return opaque_path_; }
    bool is_special() const;

private:
    std::string scheme_;
    std::string username_;
    std::string password_;
    std::optional<std::string> host_;  // serialised host
    std::optional<std::uint16_t> port_;
    bool opaque_path_ = false;
    std::vector<std::string> path_;    // segments; one opaque segment when opaque_path_
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;

    friend class UrlParser;
};

}  // namespace platform
