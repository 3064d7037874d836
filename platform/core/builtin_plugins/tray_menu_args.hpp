#pragma once
// Argument reading shared by the tray, menu and image services. Each reader rejects the call
// with the bridge's argument text when the value is missing or of the wrong type (and then
// gives nullopt or a null pointer).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/call.hpp"
#include "platform/resources.hpp"

namespace platform::detail {

// A JSON integer from 0 to 2^32 - 1 (however the JSON text spelled it).
std::optional<std::uint32_t> as_uint32(const Json& value);

std::optional<ResourceId> take_rid(Call& call, std::string_view key = "rid");
std::optional<std::uint32_t> take_uint32(Call& call, std::string_view key);
std::optional<bool> take_bool(Call& call, std::string_view key);
// An optional text: absent or null gives an empty optional inside.
std::optional<std::optional<std::string>> take_optional_string(Call& call, std::string_view key);
// The optional object argument `key`: absent or null gives an empty object.
std::optional<Json> take_options(Call& call, std::string_view key = "options");

// The resource with the id of argument `key` when it is a T; otherwise the call is rejected
// ("resource id N is not a <what>").
template <class T>
std::shared_ptr<T> take_resource(Call& call, const char* what, std::string_view key = "rid") {
    auto id = take_rid(call, key);
    if (!id) return nullptr;
    auto resource = resource_table(call.app()).get<T>(*id);
    if (!resource) reject_call(std::move(call), "resource id " + std::to_string(*id) + " is not " + what);
    return resource;
}

}  // namespace platform::detail
