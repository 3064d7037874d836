#pragma once
// ICO files hold several pictures of one icon, each a BMP or (for the large ones, as Windows
// writes them) a whole PNG file. gdk-pixbuf's ICO loader takes only the BMP kind, so the
// picture is chosen here and handed on alone.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::detail {

// Whether the bytes begin like an ICO file.
bool looks_like_ico(std::span<const std::uint8_t> bytes);

// The largest picture (then the deepest colours) of an ICO file, as bytes that a decoder takes:
// a PNG picture's own PNG file, or a BMP picture wrapped as an ICO file of one picture. Nothing
// when the directory of the file is broken.
std::optional<std::vector<std::uint8_t>> largest_ico_picture(std::span<const std::uint8_t> bytes);

}  // namespace platform::detail
