#pragma once
// What a page asks to show: the options of notify, show and each entry of batch, read and
// checked. Long texts are cut, so no page fills the screen with one notification.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace plugins::notification {

inline constexpr std::size_t max_title_characters = 200;
inline constexpr std::size_t max_body_characters = 2000;
inline constexpr std::size_t max_name_characters = 200;  // tags, channel and action names

struct NotificationRequest {
    std::string title;
    std::string body;
    std::string icon;       // as the page wrote it; what may be shown is decided later
    std::string tag;        // a later notification of the same page with the same tag replaces it
    std::string channel_id;
    std::string action_type_id;
    bool silent = false;
};

// The options of one notification: an object with `title` (text) and optionally `body`,
// `icon`, `tag`, `channelId`, `actionTypeId` (texts) and `silent` (boolean); other keys are
// ignored. A plain text is the title alone.
platform::Result<NotificationRequest> read_notification(const platform::Json& options);

// The options of a notify or show call: its `options`, or, without that key, the arguments
// themselves.
const platform::Json& notification_options(const platform::Json& args);

// The text cut to at most `max` characters (UTF-8 code points), marked with "…" when cut.
std::string cut_text(const std::string& text, std::size_t max);

// Reads an optional text member: absent or null gives nullopt; any other non-text is an error.
platform::Result<std::optional<std::string>> optional_text(const platform::Json& object, const char* key,
                                                           const char* what);

}  // namespace plugins::notification
