/*
 * Reads string arguments for the framework services, turning a failed read into a rejected call
 * through value_or_reject.
 */
#include "builtin_plugins/service_args.hpp"

namespace platform::detail {

std::optional<std::string> take_string(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg<std::string>(call, key));
}

std::optional<std::vector<std::string>> take_strings(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg_with<std::vector<std::string>>(
        call, key, [](const Json& value) -> Conversion<std::vector<std::string>> {
            if (!value.is_array()) return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a sequence"};
            std::vector<std::string> texts;
            // The whole list is refused at the first non-string, e.g. ["a", 1] fails on 1 and no
            // partial list comes back. An empty array gives an empty list.
            for (const auto& item : value) {
                if (!item.is_string())
                    return Refusal{"invalid type: " + describe_unexpected(item) + ", expected a string"};
                texts.push_back(item.get<std::string>());
            }
            return texts;
        }));
}

}  // namespace platform::detail
