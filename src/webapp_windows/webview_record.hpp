#pragma once
// The description of one webapp window that the window launcher sends as the argument
// `webview` of init_remote_webview, and its reader: an object with twelve keys, or an array of
// twelve values in field order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/call.hpp"
#include "platform/json.hpp"

namespace quenda {

struct Webview {
    std::string label;
    std::string title;
    std::string url;
    std::string icon;  // kept, not used by the window
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool is_top = false;        // kept, not used by the window
    std::uint8_t opacity = 0;   // kept, not used by the window
    std::string useragent;
    std::string account_multi_label;
};

bool operator==(const Webview& a, const Webview& b);

// What the reader expects of the whole value, in the invalid-type reason.
inline constexpr std::string_view webview_expecting = "struct Webview";

// A record, or the reason it was refused.
using WebviewRead = std::variant<Webview, platform::Refusal>;

// The field number (1 to 12, in field order) that a key names exactly, or none.
std::optional<int> match_webview_field(std::string_view key);

// Object form: keys visited in byte order, a wrong value reported before a missing field.
WebviewRead read_webview_map(const platform::Json& object);
// Array form: exactly twelve values in field order.
WebviewRead read_webview_seq(const platform::Json& array);
// The argument `webview` of the call, in either form.
platform::ArgResult<Webview> read_webview_arg(const platform::Call& call);

}  // namespace quenda
