/*
 * Each Call carries one page command: its name, payload and source, plus a reply channel that is
 * used at most once. Every way of answering goes through answer(), which takes the channel out of
 * the call before using it. A call that is destroyed or overwritten while still holding its
 * channel rejects itself with dropped_text. find_call_arg and the read_call_arg specialisations
 * turn the JSON payload into typed arguments, or into an ArgError whose text() names the key, the
 * command and the reason.
 */
#include "platform/call.hpp"

namespace platform {

namespace {
const char* const dropped_text = "call was dropped without an answer";
}

// The channel sits behind a shared_ptr. Moving a call then moves only that pointer and leaves the
// source empty, so the moved-from call's destructor does not answer.
Call::Call(AppHandle app, std::string command, CallPayload payload, CallSource source, ReplyChannel reply)
    : app_(std::move(app)),
      command_(std::move(command)),
      payload_(std::move(payload)),
      source_(std::move(source)),
      reply_(std::make_shared<ReplyChannel>(std::move(reply))) {}

Call::Call(Call&& other) noexcept = default;

// The self-move check keeps a call from rejecting the very channel it is about to keep.
Call& Call::operator=(Call&& other) noexcept {
    if (this != &other) {
        // The pending call in this object is rejected before reply_ is overwritten; otherwise its
        // page would get no answer at all.
        if (reply_) answer(CallAnswer{false, nullptr, dropped_text});
        app_ = std::move(other.app_);
        command_ = std::move(other.command_);
        payload_ = std::move(other.payload_);
        source_ = std::move(other.source_);
        reply_ = std::move(other.reply_);
    }
    return *this;
}

Call::~Call() {
    if (reply_) answer(CallAnswer{false, nullptr, dropped_text});
}

// This is also true for a moved-from call, which holds no channel.
bool Call::answered() const { return reply_ == nullptr; }

void Call::answer(CallAnswer answer) {
    // The channel is taken out before it is invoked, so a callback that answers again or destroys
    // the call finds reply_ empty, and a second answer does nothing.
    auto reply = std::move(reply_);
    reply_.reset();
    // A channel that tests false is dropped silently.
    if (reply && *reply) (*reply)(std::move(answer));
}

// The call is taken by rvalue, so the caller gives it up. After the answer, its destructor finds
// no channel and sends nothing more.
void resolve_call(Call&& call, Json value) { call.answer(CallAnswer{true, std::move(value), {}}); }

void reject_call(Call&& call, std::string message) { call.answer(CallAnswer{false, nullptr, std::move(message)}); }

std::string ArgError::text() const {
    // For example, key "path", command "open" and reason "bad" give "invalid args `path` for
    // command `open`: bad".
    return "invalid args `" + key + "` for command `" + command + "`: " + reason;
}

ArgResult<const Json*> find_call_arg(const Call& call, std::string_view key) {
    if (std::holds_alternative<RawBytes>(call.payload())) {
        return ArgError{std::string(key), call.command(),
                        "command " + call.command() + " expected a value for key " + std::string(key) +
                            " but the IPC call used a bytes payload"};
    }
    const Json& args = std::get<Json>(call.payload());
    if (args.is_object()) {
        auto found = args.find(std::string(key));
        // The pointer points into the call's payload and stays valid only while the call lives.
        if (found != args.end()) return &*found;
    }
    // A non-object payload, such as an array or null, is reported as a missing key.
    return ArgError{std::string(key), call.command(),
                    "command " + call.command() + " missing required key " + std::string(key)};
}

template <>
ArgResult<std::string> read_call_arg<std::string>(const Call& call, std::string_view key) {
    return read_call_arg_with<std::string>(call, key, [](const Json& value) -> Conversion<std::string> {
        // Only a JSON string is accepted; a number is refused, not turned into text.
        if (value.is_string()) return value.get<std::string>();
        return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a string"};
    });
}

template <>
ArgResult<bool> read_call_arg<bool>(const Call& call, std::string_view key) {
    return read_call_arg_with<bool>(call, key, [](const Json& value) -> Conversion<bool> {
        // Only a JSON boolean is accepted, so 0, 1 or "true" are refused.
        if (value.is_boolean()) return value.get<bool>();
        return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a boolean"};
    });
}

}  // namespace platform
