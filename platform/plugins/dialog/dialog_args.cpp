/*
 * Turns the JSON arguments of the dialog plug-in's calls into the request structures its dialogs
 * take. Each converter maps one JSON value to either a value or a Refusal. optional_arg wraps a
 * converter so that a missing or null key gives an empty optional and a Refusal becomes an
 * ArgError naming the key and the call's command. The three public readers start from a request
 * with its mode or buttons set and fill it field by field through read_common, read_flag and
 * optional_arg. They return at the first ArgError, so a refused call reports only the earliest bad
 * argument.
 */
#include "dialog_args.hpp"

#include <optional>

#include "remembered_folders.hpp"

namespace plugins::dialog {

using platform::ArgError;
using platform::ArgResult;
using platform::Conversion;
using platform::FileDialogRequest;
using platform::FileFilter;
using platform::Json;
using platform::MessageDialogRequest;
using platform::Refusal;

namespace {

// A plain function pointer, so the named converters below (to_string, to_bool, to_filters,
// to_level) can be handed to optional_arg directly.
template <class T>
using Converter = Conversion<T> (*)(const Json&);

// An optional argument: a missing key or null gives nothing.
template <class T>
ArgResult<std::optional<T>> optional_arg(const platform::Call& call, std::string_view key, Converter<T> convert) {
    // A raw-bytes payload carries no named arguments; the code takes the ArgError alternative of
    // what find_call_arg gives for the key, so such a call is refused instead of falling back to
    // defaults.
    if (std::holds_alternative<platform::RawBytes>(call.payload())) {
        auto found = platform::find_call_arg(call, key);
        return std::get<ArgError>(found);
    }
    const Json& args = std::get<Json>(call.payload());
    // Arguments that are not an object, an array say, count as having no keys, so every optional
    // argument takes its default.
    if (!args.is_object()) return std::optional<T>();
    auto found = args.find(std::string(key));
    // A null value counts as absent: {"title": null} reads the same as a call with no title.
    if (found == args.end() || found->is_null()) return std::optional<T>();
    auto converted = convert(*found);
    // The Refusal's reason becomes the text of an ArgError naming this key and the call's command.
    if (auto* refusal = std::get_if<Refusal>(&converted))
        return ArgError{std::string(key), call.command(), std::move(refusal->reason)};
    return std::optional<T>(std::get<T>(std::move(converted)));
}

// Only a JSON string passes; a number such as 5 is refused, not turned into "5".
Conversion<std::string> to_string(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a string"};
}

// Only true or false pass; 0, 1 and "true" are refused.
Conversion<bool> to_bool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a boolean"};
}

// An extension names files by their ending; wildcards other than "*" alone (any file) and
// path separators have no place in it.
bool plain_extension(const std::string& extension) {
    // A lone "*" is the any-file filter; a "*" anywhere else, as in "*.json" or "j*", is refused
    // below.
    if (extension == "*") return true;
    if (extension.empty()) return false;
    // The separate NUL search is needed because find_first_of with a string literal stops at its
    // terminator and so never looks for '\0'.
    return extension.find_first_of("*?[]/\\") == std::string::npos && extension.find('\0') == std::string::npos;
}

Conversion<std::vector<FileFilter>> to_filters(const Json& value) {
    // The whole argument must be an array; a single filter object is refused.
    if (!value.is_array())
        return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a sequence of filters"};
    std::vector<FileFilter> filters;
    // The first malformed filter or extension refuses the whole list; an empty array passes and
    // gives no filters.
    for (const auto& item : value) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("extensions") ||
            !item["extensions"].is_array())
            return Refusal{"invalid filter " + item.dump() + ", expected {name: string, extensions: [string]}"};
        FileFilter filter;
        filter.name = item["name"].get<std::string>();
        for (const auto& extension : item["extensions"]) {
            if (!extension.is_string())
                return Refusal{"invalid extension " + extension.dump() + " in filter " + filter.name + ", expected a string"};
            std::string text = extension.get<std::string>();
            // "json" and ".json" mean the same ending.
            if (text.size() > 1 && text.front() == '.') text.erase(0, 1);
            if (!plain_extension(text))
                return Refusal{"invalid extension " + extension.dump() + " in filter " + filter.name +
                               ", expected a file ending such as \"json\", or \"*\""};
            filter.extensions.push_back(std::move(text));
        }
        // A filter with "extensions": [] would match nothing, so it is refused by its name.
        if (filter.extensions.empty()) return Refusal{"filter " + filter.name + " names no extension"};
        filters.push_back(std::move(filter));
    }
    return filters;
}

Conversion<MessageDialogRequest::Level> to_level(const Json& value) {
    // Comparing the Json with a string literal is false for non-strings, so 3 or true falls
    // through to the "invalid value" refusal; matching is case-sensitive, so "Info" is refused
    // too.
    if (value == "info") return MessageDialogRequest::Level::info;
    if (value == "warning") return MessageDialogRequest::Level::warning;
    if (value == "error") return MessageDialogRequest::Level::error;
    return Refusal{"invalid value: " + platform::describe_unexpected(value) + ", expected \"info\", \"warning\" or \"error\""};
}

// Reads the arguments that both file dialogs take.
std::optional<ArgError> read_common(const platform::Call& call, FileDialogRequest& request) {
    // The label of the window the call came from, so the dialog is shown over the calling page's
    // window.
    request.window_label = call.source().window_label;
    auto title = optional_arg<std::string>(call, "title", to_string);
    if (auto* error = std::get_if<ArgError>(&title)) return *error;
    // A missing or null title becomes the empty string.
    request.title = std::get<std::optional<std::string>>(title).value_or("");
    auto path = optional_arg<std::string>(call, "defaultPath", to_string);
    if (auto* error = std::get_if<ArgError>(&path)) return *error;
    // An empty defaultPath is treated like a missing one, leaving default_path as the request
    // already had it.
    if (auto& text = std::get<std::optional<std::string>>(path); text && !text->empty()) {
        // A NUL inside the path is refused with its own message rather than handed on in a
        // filesystem path.
        if (text->find('\0') != std::string::npos)
            return ArgError{"defaultPath", call.command(), "invalid value: the path contains a NUL character"};
        request.default_path = std::filesystem::path(*text);
    }
    auto filters = optional_arg<std::vector<FileFilter>>(call, "filters", to_filters);
    if (auto* error = std::get_if<ArgError>(&filters)) return *error;
    // Missing or null filters give an empty list.
    request.filters = std::get<std::optional<std::vector<FileFilter>>>(filters).value_or(std::vector<FileFilter>{});
    return std::nullopt;
}

// Sets flag to the boolean argument, or false when it is missing or null; on an ArgError flag is
// left untouched.
std::optional<ArgError> read_flag(const platform::Call& call, std::string_view key, bool& flag) {
    auto value = optional_arg<bool>(call, key, to_bool);
    if (auto* error = std::get_if<ArgError>(&value)) return *error;
    flag = std::get<std::optional<bool>>(value).value_or(false);
    return std::nullopt;
}

}  // namespace

ArgResult<OpenRequest> read_open_request(const platform::Call& call) {
    OpenRequest request;
    request.dialog.mode = FileDialogRequest::Mode::open;
    // The flags are read before "remember", so the check on remember below already sees directory
    // and multiple.
    if (auto error = read_common(call, request.dialog)) return *error;
    if (auto error = read_flag(call, "multiple", request.dialog.multiple)) return *error;
    if (auto error = read_flag(call, "directory", request.dialog.directory)) return *error;
    if (auto error = read_flag(call, "recursive", request.recursive)) return *error;
    auto remember = optional_arg<std::string>(call, "remember", to_string);
    if (auto* error = std::get_if<ArgError>(&remember)) return *error;
    // An empty string is a present value that valid_remember_name refuses, so request.remember
    // stays empty exactly when nothing is to be kept, which the plug-in tests before keeping a
    // pick.
    if (auto& name = std::get<std::optional<std::string>>(remember)) {
        if (!valid_remember_name(*name))
            return ArgError{"remember", call.command(), "invalid value: expected 1 to 64 letters, digits, \"-\" and \"_\""};
        // {"remember": "backup", "directory": true} passes; adding "multiple": true, or leaving
        // directory out, is refused.
        if (!request.dialog.directory || request.dialog.multiple)
            return ArgError{"remember", call.command(), "invalid value: only a single folder pick is remembered"};
        request.remember = *name;
    }
    return request;
}

// A save reads only title, defaultPath and filters; any other key in the arguments is ignored.
ArgResult<FileDialogRequest> read_save_request(const platform::Call& call) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::save;
    if (auto error = read_common(call, request)) return *error;
    return request;
}

ArgResult<MessageDialogRequest> read_message_request(const platform::Call& call, MessageDialogRequest::Buttons buttons) {
    MessageDialogRequest request;
    request.buttons = buttons;
    request.window_label = call.source().window_label;
    // The message is required: read_call_arg refuses a missing one instead of giving a default.
    auto message = platform::read_call_arg<std::string>(call, "message");
    if (auto* error = std::get_if<ArgError>(&message)) return *error;
    request.message = std::get<std::string>(std::move(message));

    // Each entry pairs a key with the request field it fills, so the three optional texts share
    // one loop; a missing or null one becomes the empty string.
    struct Text {
        const char* key;
        std::string* field;
    } texts[] = {{"title", &request.title}, {"okLabel", &request.ok_label}, {"cancelLabel", &request.cancel_label}};
    for (const auto& text : texts) {
        auto value = optional_arg<std::string>(call, text.key, to_string);
        if (auto* error = std::get_if<ArgError>(&value)) return *error;
        *text.field = std::get<std::optional<std::string>>(value).value_or("");
    }
    // A missing or null kind gives the info level.
    auto level = optional_arg<MessageDialogRequest::Level>(call, "kind", to_level);
    if (auto* error = std::get_if<ArgError>(&level)) return *error;
    request.level = std::get<std::optional<MessageDialogRequest::Level>>(level).value_or(MessageDialogRequest::Level::info);
    return request;
}

}  // namespace plugins::dialog
