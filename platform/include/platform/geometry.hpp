#pragma once
// Sizes and positions. Logical pixels are device-independent; physical pixels are the screen's
// own. physical = logical * scale factor.

#include <cstdint>

namespace platform {

struct LogicalSize {
    double width = 0;
    double height = 0;
};
struct LogicalPosition {
    double x = 0;
    double y = 0;
};
struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline bool operator==(const LogicalSize& a, const LogicalSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator==(const LogicalPosition& a, const LogicalPosition& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const PhysicalSize& a, const PhysicalSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator==(const PhysicalPosition& a, const PhysicalPosition& b) { return a.x == b.x && a.y == b.y; }

}  // namespace platform
