#pragma once
// JSON values as the command bridge and the event system carry them. Objects keep their keys
// in byte order and a key repeated in a JSON text holds its last value; integers and floating
// point numbers stay apart ("5" is an integer, "5.0" and "5e0" are floating point, and so is an
// integer too large for 64 bits).

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

using Json = nlohmann::json;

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
