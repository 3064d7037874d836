/*
 * Reads one named call argument as a string or as a list of strings; when the argument is bad, the
 * call is rejected with the error's text and the caller gets nullopt.
 */
#include "services/service_args.hpp"

namespace platform::detail {

std::optional<std::string> take_string(Call& call, std::string_view key) {
    auto read = read_call_arg<std::string>(call, key);
    if (auto* error = std::get_if<ArgError>(&read)) {
        // The call is handed over with std::move, so a caller that gets nullopt should treat it as
        // consumed.
        reject_call(std::move(call), error->text());
        return std::nullopt;
    }
    return std::get<std::string>(std::move(read));
}

std::optional<std::vector<std::string>> take_strings(Call& call, std::string_view key) {
    auto read = read_call_arg_with<std::vector<std::string>>(
        call, key, [](const Json& value) -> Conversion<std::vector<std::string>> {
            // The first element that is not a string ends the conversion with a refusal that names
            // its type.
            if (!value.is_array()) return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a sequence"};
            std::vector<std::string> texts;
            for (const auto& item : value) {
                if (!item.is_string())
                    return Refusal{"invalid type: " + describe_unexpected(item) + ", expected a string"};
                texts.push_back(item.get<std::string>());
            }
            return texts;
        });
    if (auto* error = std::get_if<ArgError>(&read)) {
        reject_call(std::move(call), error->text());
        return std::nullopt;
    }
    return std::get<std::vector<std::string>>(std::move(read));
}

}  // namespace platform::detail
