#pragma once
// A call that a page makes through the command bridge: the command name, its arguments (a JSON
// value, or raw bytes when the page sent bytes), who made it, and a reply channel that takes
// exactly one answer. A call that is dropped without an answer is rejected, so no page waits
// forever.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"

namespace platform {

using RawBytes = std::vector<std::uint8_t>;
using CallPayload = std::variant<Json, RawBytes>;

// Which kind of page made the call: one of the application's own pages (served from the asset
// table), or a remote site shown in a webapp window.
enum class CallerKind { own_page, remote_page };

struct CallSource {
    std::string window_label;   // the window that holds the calling web view
    std::string webview_label;  // the calling web view itself
    CallerKind kind = CallerKind::own_page;
    std::string page_url;       // the address of the calling page, as the web view reports it
};

// The one answer of a call: a JSON value, or a rejection text.
struct CallAnswer {
    bool resolved = false;
    Json value;           // when resolved
    std::string message;  // when rejected
};

using ReplyChannel = std::function<void(CallAnswer)>;

class Call {
public:
    Call(AppHandle app, std::string command, CallPayload payload, CallSource source,
         ReplyChannel reply);
    Call(Call&&) noexcept;
    Call& operator=(Call&&) noexcept;
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // A call still unanswered here is rejected with "call was dropped without an answer".
    ~Call();

    const AppHandle& app() const { return app_; }
    const std::string& command() const { return command_; }
    const CallPayload& payload() const { return payload_; }
    const CallSource& source() const { return source_; }
    bool answered() const;

private:
    friend void resolve_call(Call&& call, Json value);
    friend void reject_call(Call&& call, std::string message);
    void answer(CallAnswer answer);

    AppHandle app_;
    std::string command_;
    CallPayload payload_;
    CallSource source_;
    std::shared_ptr<ReplyChannel> reply_;  // empty once answered or moved from
};

// Answers the call with a JSON value. The call is consumed.
void resolve_call(Call&& call, Json value);
// Answers the call with a rejection text. The call is consumed.
void reject_call(Call&& call, std::string message);

// Why one argument of a call could not be read. `text()` is the whole rejection text:
// "invalid args `<key>` for command `<command>`: <reason>".
struct ArgError {
    std::string key;
    std::string command;
    std::string reason;
    std::string text() const;
};

template <class T>
using ArgResult = std::variant<T, ArgError>;

// Why a JSON value could not be converted: the reason part of a rejection text.
struct Refusal {
    std::string reason;
};
template <class T>
using Conversion = std::variant<T, Refusal>;

// Reads one argument of the call by key and converts it with `convert`, which gives the value
// or the reason for refusing it. A missing key (also when the arguments are not a JSON object)
// and a call that carries raw bytes give the bridge's own reasons.
template <class T>
ArgResult<T> read_call_arg_with(const Call& call, std::string_view key,
                                const std::function<Conversion<T>(const Json&)>& convert);

// Reads one argument of the call by key, converted to T: std::string takes a JSON string,
// bool takes a JSON boolean. Other types go through read_call_arg_with.
template <class T>
ArgResult<T> read_call_arg(const Call& call, std::string_view key);
template <>
ArgResult<std::string> read_call_arg<std::string>(const Call& call, std::string_view key);
template <>
ArgResult<bool> read_call_arg<bool>(const Call& call, std::string_view key);

// The JSON value of one argument, or the reason it is missing (not converted).
ArgResult<const Json*> find_call_arg(const Call& call, std::string_view key);

// The argument read; when it could not be, the call is rejected with the error's text and the
// result is empty.
template <class T>
std::optional<T> value_or_reject(Call& call, ArgResult<T> read) {
    if (auto* error = std::get_if<ArgError>(&read)) {
        reject_call(std::move(call), error->text());
        return std::nullopt;
    }
    return std::get<T>(std::move(read));
}

template <class T>
ArgResult<T> read_call_arg_with(const Call& call, std::string_view key,
                                const std::function<Conversion<T>(const Json&)>& convert) {
    auto found = find_call_arg(call, key);
    if (auto* error = std::get_if<ArgError>(&found)) return *error;
    auto converted = convert(*std::get<const Json*>(found));
    if (auto* refusal = std::get_if<Refusal>(&converted))
        return ArgError{std::string(key), call.command(), std::move(refusal->reason)};
    return std::get<T>(std::move(converted));
}

}  // namespace platform
