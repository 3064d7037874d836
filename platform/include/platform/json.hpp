#pragma once
// JSON values as the command bridge and the event system carry them. Objects keep their keys
// in byte order and a key repeated in a JSON text holds its last value; integers and floating
// point numbers stay apart ("5" is an integer, "5.0" and "5e0" are floating point, and so is an
// integer too large for 64 bits).

#include <nlohmann/json.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform {

using Json = nlohmann::json;

// How deeply arrays and objects may nest in a JSON text that comes from outside the program.
// Reading a deeper text is cheap, but copying, comparing or writing such a value recurses once
// per level, so a few hundred kilobytes of brackets would overflow the stack. Nothing the
// program exchanges comes near this depth.
inline constexpr std::size_t max_json_depth = 512;

// Reads a JSON text from outside the program: a page's call, a file, a download. The one way
// such texts are read, so that none of them can bring a value deeper than max_json_depth in.
// The error is "not JSON text (...)" with where it stops, or "JSON text nested deeper than
// 512 levels".
Result<Json> parse_json_text(std::string_view text);

// How a JSON value found in the wrong place is named in refusal texts:
// null; boolean `true`; integer `5`; floating point `5.5`; string "x"; sequence; map.
std::string describe_unexpected(const Json& value);

// A floating-point number in its shortest form that reads back as the same number, written
// without exponent and always with a decimal point: 512 -> "512.0", -8 -> "-8.0", 0.1 -> "0.1".
std::string format_float_shortest(double value);

// A text in double quotes with a backslash before every backslash and double quote, and control
// characters written as \n, \r, \t, \0 or \u{hex}; the way texts are quoted in diagnostics.
std::string quote_debug(std::string_view text);

}  // namespace platform
