#pragma once
// The URL Standard's basic URL parser: a state machine over the input that fills in a Url,
// alone or relative to a base URL. Only the parts a full parse needs are here (no setters).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/url.hpp"

namespace platform {

class UrlParser {
public:
    static Result<Url> parse(std::string_view input, const Url* base);

private:
    enum class State {
        scheme_start,
        scheme,
        no_scheme,
        special_relative_or_authority,
        path_or_authority,
        relative,
        relative_slash,
        special_authority_slashes,
        special_authority_ignore_slashes,
        authority,
        host,
        port,
        file,
        file_slash,
        file_host,
        path_start,
        path,
        opaque_path,
        query,
        fragment,
    };
    static constexpr int kEof = -1;

    UrlParser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}
    Result<Url> run();
    bool step();

    // The byte at `index`, or kEof past the end.
    int at(std::ptrdiff_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < input_.size()
                   ? static_cast<unsigned char>(input_[static_cast<std::size_t>(index)])
                   : kEof;
    }
    // What follows the current byte.
    std::string_view remaining() const;
    // The input from the current byte on.
    std::string_view rest() const;
    bool fail(std::string reason);
    void set_scheme(std::string scheme);
    bool is_backslash_separator() const { return special_ && c_ == '\\'; }
    bool ends_authority() const { return c_ == kEof || c_ == '/' || c_ == '?' || c_ == '#' || is_backslash_separator(); }
    void copy_authority_from_base();

    bool scheme_start_state();
    bool scheme_state();
    bool no_scheme_state();
    bool special_relative_or_authority_state();
    bool path_or_authority_state();
    bool relative_state();
    bool relative_slash_state();
    bool special_authority_slashes_state();
    bool special_authority_ignore_slashes_state();
    bool authority_state();
    bool host_state();
    bool port_state();
    bool file_state();
    bool file_slash_state();
    bool file_host_state();
    bool path_start_state();
    bool path_state();
    bool opaque_path_state();
    bool query_state();
    bool fragment_state();

    std::string input_;
    const Url* base_;
    Url url_;
    bool special_ = false;
    State state_ = State::scheme_start;
    std::string buffer_;
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
    std::ptrdiff_t pointer_ = 0;
    int c_ = kEof;
    std::string error_;
};

}  // namespace platform
