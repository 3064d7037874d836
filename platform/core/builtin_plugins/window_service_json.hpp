#pragma once
// The JSON forms in which the window and web-view services take and give sizes, positions and
// screens (physical pixels unless the value says "Logical"):
//   size      {width, height}            position  {x, y}
//   monitor   {name, position, size, scaleFactor}
//   a value a page sets: {type: "Logical" | "Physical", x, y} or {type, width, height}

#include <optional>

#include "core/window_controls.hpp"
#include "platform/call.hpp"
#include "platform/json.hpp"

namespace platform::detail {

Json size_json(PhysicalSize size);
Json position_json(PhysicalPosition position);
Json monitor_json(const MonitorInfo& monitor);

// A position or size as a page gives it, in the unit it names.
struct GivenPoint {
    bool physical = false;
    double x = 0;
    double y = 0;
};
struct GivenSize {
    bool physical = false;
    double width = 0;
    double height = 0;
};

// The argument read, or the call rejected with the bridge's argument text (and nullopt).
std::optional<GivenPoint> take_point(Call& call, std::string_view key);
std::optional<GivenSize> take_size(Call& call, std::string_view key);
// A plain number argument (physical pixels of a point on the screen, for example).
std::optional<double> take_number(Call& call, std::string_view key);

}  // namespace platform::detail
