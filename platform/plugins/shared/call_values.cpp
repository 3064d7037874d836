/*
 * Turns raw JSON call arguments into checked values: read_call_arg_with finds the argument and
 * reports it missing, and each reader supplies a conversion that returns the value or a Refusal
 * naming what was found and what was expected.
 */
#include "call_values.hpp"

#include <limits>

namespace plugins::values {

using platform::Conversion;
using platform::Json;
using platform::Refusal;

platform::ArgResult<platform::ResourceId> read_rid(const platform::Call& call, std::string_view key) {
    return platform::read_call_arg_with<platform::ResourceId>(
        call, key, [](const Json& value) -> Conversion<platform::ResourceId> {
            if (value.is_number_integer()) {
                // Unsigned and signed integers are checked separately, so a negative number is
                // never converted to unsigned: 4294967295 passes, while 4294967296 and -1 are
                // refused.
                if (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::numeric_limits<platform::ResourceId>::max()
                                               : value.get<std::int64_t>() >= 0 &&
                                                     value.get<std::int64_t>() <= std::numeric_limits<platform::ResourceId>::max())
                    return static_cast<platform::ResourceId>(value.get<std::int64_t>());
                return Refusal{"invalid value: " + platform::describe_unexpected(value) + ", expected a resource id"};
            }
            return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a resource id"};
        });
}

platform::Conversion<std::string> channel_id(const Json& value) {
    // A number comes back as its digits, so 42 gives "42"; -3 falls through to the refusal.
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) return value.dump();
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        // Empty text or text of 65 or more characters starts as not plain, so "tab_1" passes while
        // "a.b" and "" are refused.
        bool plain = !text.empty() && text.size() <= 64;
        for (char c : text)
            plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
        if (plain) return text;
    }
    return Refusal{"invalid value: " + platform::describe_unexpected(value) +
                   ", expected a channel id (a non-negative integer, or letters, digits, - and _)"};
}

platform::ArgResult<Json> read_options(const platform::Call& call, std::string_view key) {
    // Checked before read_call_arg_with, so a missing key or a payload that is not an object gives
    // empty options instead of a missing-argument refusal.
    if (const auto* args = std::get_if<Json>(&call.payload()); !args || !args->is_object() || !args->contains(std::string(key)))
        return Json::object();
    return platform::read_call_arg_with<Json>(call, key, [](const Json& value) -> Conversion<Json> {
        if (value.is_null()) return Json::object();
        if (value.is_object()) return value;
        return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a map"};
    });
}

}  // namespace plugins::values
