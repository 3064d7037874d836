/*
 * Converts JSON call arguments into 32-bit numbers, resource ids, flags, optional strings and
 * option objects. Each reader goes through read_call_arg or read_call_arg_with and then
 * value_or_reject, so a bad value rejects the call. The optional readers first treat an absent or
 * null key in an object payload as a default.
 */
#include "builtin_plugins/tray_menu_args.hpp"

namespace platform::detail {

std::optional<std::uint32_t> as_uint32(const Json& value) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX) return value.get<std::uint32_t>();
    // Also accepts integers stored as signed, as long as they are non-negative. Negatives, values
    // above 4294967295 and floating numbers such as 3.0 give nullopt.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= UINT32_MAX)
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    return std::nullopt;
}

std::optional<ResourceId> take_rid(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg_with<ResourceId>(call, key, [](const Json& value) -> Conversion<ResourceId> {
        if (auto id = as_uint32(value)) return *id;
        return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a resource id"};
    }));
}

std::optional<std::uint32_t> take_uint32(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg_with<std::uint32_t>(call, key, [](const Json& value) -> Conversion<std::uint32_t> {
        if (auto number = as_uint32(value)) return *number;
        return Refusal{"invalid type: " + describe_unexpected(value) + ", expected u32"};
    }));
}

std::optional<bool> take_bool(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg<bool>(call, key));
}

std::optional<std::optional<std::string>> take_optional_string(Call& call, std::string_view key) {
    using Text = std::optional<std::string>;
    if (std::holds_alternative<Json>(call.payload())) {
        const Json& args = std::get<Json>(call.payload());
        // Absence is recognized only in an object payload; anything else falls through to the
        // strict read, which rejects it.
        if (args.is_object() && (!args.contains(std::string(key)) || args[std::string(key)].is_null())) return Text();
    }
    auto text = value_or_reject(call, read_call_arg<std::string>(call, key));
    // The outer nullopt means the call was rejected, while an inner empty optional means no text
    // was given.
    if (!text) return std::nullopt;
    return Text(std::move(*text));
}

std::optional<Json> take_options(Call& call, std::string_view key) {
    if (std::holds_alternative<Json>(call.payload())) {
        const Json& args = std::get<Json>(call.payload());
        // As with optional strings, a missing or null key gives the default, and only a present
        // non-object value is refused.
        if (args.is_object() && (!args.contains(std::string(key)) || args[std::string(key)].is_null()))
            return Json::object();
    }
    return value_or_reject(call, read_call_arg_with<Json>(call, key, [](const Json& value) -> Conversion<Json> {
        if (value.is_object()) return value;
        return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a map"};
    }));
}

}  // namespace platform::detail
