#pragma once
// Argument reading shared by the framework services: every argument error rejects the call with
// the bridge's own text.

#include <optional>
#include <string>
#include <vector>

#include "platform/call.hpp"

namespace platform::detail {

// The argument read, or the call rejected (and nullopt).
std::optional<std::string> take_string(Call& call, std::string_view key);
std::optional<std::vector<std::string>> take_strings(Call& call, std::string_view key);

}  // namespace platform::detail
