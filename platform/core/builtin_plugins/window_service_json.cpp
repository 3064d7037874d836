/*
 * Turns window geometry into JSON for the window service, and reads positions, sizes and single
 * numbers from call arguments. Each reader gives read_call_arg_with a converter that returns
 * either the value or a Refusal with its reason. value_or_reject then makes that an optional, and
 * callers return when it is empty. Every coordinate goes through the same check: a finite number
 * no larger than a million either way.
 */
#include "builtin_plugins/window_service_json.hpp"

#include <cmath>

namespace platform::detail {

namespace {

// Far beyond any screen, and well inside what the window systems' integer coordinates hold.
constexpr double coordinate_limit = 1'000'000;

// A bad or missing "type" and a missing x or y get this same message.
const char* position_form = "expected a position {type: \"Logical\" or \"Physical\", x, y}";
const char* size_form = "expected a size {type: \"Logical\" or \"Physical\", width, height}";

// The unit of a value: true for physical pixels, false for logical ones, none when it names neither.
std::optional<bool> unit_of(const Json& value) {
    // Callers check is_object before calling, so find is only used on objects.
    auto type = value.find("type");
    if (type == value.end() || !type->is_string()) return std::nullopt;
    // The match is exact: "physical" or "PHYSICAL" names neither unit, and the value is refused.
    if (*type == "Physical") return true;
    if (*type == "Logical") return false;
    return std::nullopt;
}

// A finite number within the coordinate limit, or the reason it is not.
Conversion<double> coordinate(const Json& value, const char* name) {
    // Only JSON numbers pass; the string "10" is refused as a wrong type.
    if (!value.is_number()) return Refusal{std::string("invalid type: ") + describe_unexpected(value) + ", expected a number for `" + name + "`"};
    const double number = value.get<double>();
    // NaN and infinities fail isfinite; 1000000 passes, while 1000001 or -1000001 is out of range.
    if (!std::isfinite(number) || std::fabs(number) > coordinate_limit)
        return Refusal{std::string("`") + name + "` is out of range: " + value.dump()};
    return number;
}

}  // namespace

Json size_json(PhysicalSize size) { return Json{{"width", size.width}, {"height", size.height}}; }

Json position_json(PhysicalPosition position) { return Json{{"x", position.x}, {"y", position.y}}; }

Json monitor_json(const MonitorInfo& monitor) {
    return Json{{"name", monitor.name},
                {"position", position_json(monitor.position)},
                {"size", size_json(monitor.size)},
                {"scaleFactor", monitor.scale_factor}};
}

std::optional<GivenPoint> take_point(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg_with<GivenPoint>(call, key, [](const Json& value) -> Conversion<GivenPoint> {
        // The checks run in order (object, unit and keys, x, then y), and the first one that fails
        // is the reason given.
        if (!value.is_object()) return Refusal{"invalid type: " + describe_unexpected(value) + ", " + position_form};
        auto unit = unit_of(value);
        if (!unit || !value.contains("x") || !value.contains("y")) return Refusal{position_form};
        auto x = coordinate(value["x"], "x");
        if (auto* refusal = std::get_if<Refusal>(&x)) return *refusal;
        auto y = coordinate(value["y"], "y");
        if (auto* refusal = std::get_if<Refusal>(&y)) return *refusal;
        // Zero and negative coordinates are accepted here; only sizes must be positive.
        return GivenPoint{*unit, std::get<double>(x), std::get<double>(y)};
    }));
}

std::optional<GivenSize> take_size(Call& call, std::string_view key) {
    return value_or_reject(call, read_call_arg_with<GivenSize>(call, key, [](const Json& value) -> Conversion<GivenSize> {
        if (!value.is_object()) return Refusal{"invalid type: " + describe_unexpected(value) + ", " + size_form};
        auto unit = unit_of(value);
        if (!unit || !value.contains("width") || !value.contains("height")) return Refusal{size_form};
        auto width = coordinate(value["width"], "width");
        if (auto* refusal = std::get_if<Refusal>(&width)) return *refusal;
        auto height = coordinate(value["height"], "height");
        if (auto* refusal = std::get_if<Refusal>(&height)) return *refusal;
        // This comes after the range check, so {type: "Logical", width: 0, height: 600} is refused
        // here, not as out of range.
        if (std::get<double>(width) <= 0 || std::get<double>(height) <= 0)
            return Refusal{"a window size must be larger than 0 in both directions: " + value.dump()};
        return GivenSize{*unit, std::get<double>(width), std::get<double>(height)};
    }));
}

std::optional<double> take_number(Call& call, std::string_view key) {
    // The converter keeps its own copy of the key, because c_str needs text that ends in a
    // terminator and a string_view need not end in one.
    std::string name(key);
    return value_or_reject(call, read_call_arg_with<double>(call, key, [name](const Json& value) { return coordinate(value, name.c_str()); }));
}

}  // namespace platform::detail
