#pragma once
// The system clipboard, as the backend reaches it. Methods are called on the event-loop thread.
// Writes take effect at once; reads may have to ask the program that owns the clipboard, so
// they answer later (on the event-loop thread, exactly once) and never block the loop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace platform {

// An image as rows of 8-bit red, green, blue and alpha, top row first, no padding.
struct ClipboardImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Nothing when the clipboard holds no text (empty, or only an image).
using ClipboardTextAnswer = std::function<void(Result<std::optional<std::string>>)>;
// Nothing when the clipboard holds no image.
using ClipboardImageAnswer = std::function<void(Result<std::optional<ClipboardImage>>)>;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual Status write_text(const std::string& text) = 0;
    // HTML for programs that take it; readers of plain text get `alt_text`, or nothing
    // when there is none.
    virtual Status write_html(const std::string& html, const std::optional<std::string>& alt_text) = 0;
    virtual Status write_image(const ClipboardImage& image) = 0;
    virtual Status clear() = 0;
    virtual void read_text(ClipboardTextAnswer answer) = 0;
    virtual void read_image(ClipboardImageAnswer answer) = 0;
};

// The system clipboard, or null when this system offers none. On the event-loop thread.
Clipboard* clipboard(const AppHandle& app);

}  // namespace platform
