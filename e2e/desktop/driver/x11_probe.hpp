#pragma once
// What the X server knows of the program's windows, read the way a window manager reads it.

#include <optional>
#include <string>

namespace e2e {

struct WindowFacts {
    unsigned long id = 0;
    int x = 0;  // top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    bool mapped = false;
    bool decorated = true;  // false when the Motif hints ask for no decorations
};

// The top-level window with this title on the display, if any.
std::optional<WindowFacts> find_window(const std::string& display, const std::string& title);

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour on the screen at (x, y), as it shows now.
std::optional<Rgb> pixel_at(const std::string& display, int x, int y);

}  // namespace e2e
