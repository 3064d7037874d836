/*
 * Reads a page's notification options and checks them into a NotificationRequest.
 * read_notification accepts either a plain title text or an object. It reads each optional text
 * field through optional_text, cuts the title and body with cut_text, refuses names that are too
 * long, and rejects scheduling.
 */
#include "notification_options.hpp"

namespace plugins::notification {

using platform::Json;

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Counts characters by UTF-8 lead bytes and skips continuation bytes. When it reaches the start of
// character max+1, it cuts there and appends the mark; for example, "héllo" with max 2 gives "hé"
// plus the mark. Text of exactly max characters comes back unchanged. With max 0, any non-empty
// text becomes the mark alone.
std::string cut_text(const std::string& text, std::size_t max) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(text[i]))) continue;
        if (characters == max) return text.substr(0, i) + "\xE2\x80\xA6";
        ++characters;
    }
    return text;
}

platform::Result<std::optional<std::string>> optional_text(const Json& object, const char* key, const char* what) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::optional<std::string>();
    if (!found->is_string()) return platform::make_error(std::string(what) + " `" + key + "` must be a text");
    return std::optional<std::string>(found->get<std::string>());
}

// The result refers into args, so it must not outlive it.
const Json& notification_options(const Json& args) {
    if (args.is_object()) {
        auto found = args.find("options");
        if (found != args.end()) return *found;
    }
    return args;
}

platform::Result<NotificationRequest> read_notification(const Json& options) {
    NotificationRequest request;
    if (options.is_string()) {
        request.title = cut_text(options.get<std::string>(), max_title_characters);
        return request;
    }
    if (!options.is_object())
        return platform::make_error("notification options must be an object with a title, or a text (the title)");

    auto title = options.find("title");
    if (title == options.end() || !title->is_string())
        return platform::make_error("notification options need a `title` text");
    request.title = cut_text(title->get<std::string>(), max_title_characters);

    // The body is cut to fit. Tags, channel names and action names are refused when too long
    // instead, since a cut name would no longer match the one the page uses elsewhere. The icon
    // has max 0, which skips the length test below.
    struct TextField {
        const char* key;
        std::string* target;
        std::size_t max;
        bool cut;  // cut when longer; else refuse
    };
    const TextField fields[] = {
        {"body", &request.body, max_body_characters, true},
        {"icon", &request.icon, 0, false},
        {"tag", &request.tag, max_name_characters, false},
        {"channelId", &request.channel_id, max_name_characters, false},
        {"actionTypeId", &request.action_type_id, max_name_characters, false},
    };
    for (const auto& field : fields) {
        auto value = optional_text(options, field.key, "notification option");
        if (!value) return platform::make_error(value.error());
        if (!*value) continue;
        if (field.cut) {
            *field.target = cut_text(**value, field.max);
        } else {
            // A text is too long exactly when cut_text would change it.
            if (field.max && cut_text(**value, field.max) != **value)
                return platform::make_error(std::string("notification option `") + field.key + "` is longer than " +
                                            std::to_string(field.max) + " characters");
            *field.target = std::move(**value);
        }
    }
    // Icons are addresses or paths; a longer one is no icon anyone means to show.
    if (request.icon.size() > 8192) return platform::make_error("notification option `icon` is too long");

    // An absent or null value leaves silent false, and any non-boolean value is an error.
    if (auto silent = options.find("silent"); silent != options.end() && !silent->is_null()) {
        if (!silent->is_boolean()) return platform::make_error("notification option `silent` must be true or false");
        request.silent = silent->get<bool>();
    }
    // Nothing keeps a notification for later here: showing it now would be wrong.
    if (auto schedule = options.find("schedule"); schedule != options.end() && !schedule->is_null())
        return platform::make_error("scheduled notifications are not available on this system");
    return request;
}

}  // namespace plugins::notification
