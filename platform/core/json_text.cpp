/*
 * Turns JSON values into readable texts for error messages. describe_unexpected names a value's
 * kind and, for scalars, its value. It uses format_float_shortest for doubles and quote_debug for
 * strings.
 */
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/json.hpp"

namespace platform {

std::string format_float_shortest(double value) {
    // Special values are handled before to_chars. A NaN of either sign prints as "NaN".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Shortest digits that read back as the same number, in plain (non-exponent) notation.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // A whole number gains ".0" so it still reads as floating point. For example, 3.0 gives "3"
    // and then "3.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string quote_debug(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\\': out += "\\\\"; continue;
            case '"': out += "\\\""; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\0': out += "\\0"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7f) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u{%x}", c);
            out += escape;
            continue;
        }
        // C1 control characters (U+0080 to U+009F) arrive as 0xC2 0x80..0x9F.
        if (c == 0xc2 && i + 1 < text.size()) {
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                char escape[16];
                std::snprintf(escape, sizeof escape, "\\u{%x}", next);
                out += escape;
                ++i;
                continue;
            }
        }
        // All remaining bytes, including other UTF-8 sequences, pass through as they are.
        out += static_cast<char>(c);
    }
    out += '"';
    return out;
}

std::string describe_unexpected(const Json& value) {
    // Containers are named by kind only, so a large array or object never ends up in the text.
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case Json::value_t::number_float: return "floating point `" + format_float_shortest(value.get<double>()) + "`";
        case Json::value_t::string: return "string " + quote_debug(value.get_ref<const std::string&>());
        case Json::value_t::array: return "sequence";
        case Json::value_t::object: return "map";
        case Json::value_t::binary: return "byte array";
        case Json::value_t::discarded: return "null";
    }
    return "null";
}

}  // namespace platform
