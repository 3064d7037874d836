#include "builtin_plugins/image_header.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "builtin_plugins/image_ico.hpp"

namespace platform::detail {

namespace {

using Bytes = std::span<const std::uint8_t>;

const char* const unknown_format = "the data is not an image of a known format";

unsigned le16(Bytes b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at) | std::uint32_t(le16(b, at + 2)) << 16; }
unsigned be16(Bytes b, std::size_t at) { return b[at] << 8 | b[at + 1]; }
std::uint32_t be32(Bytes b, std::size_t at) { return std::uint32_t(be16(b, at)) << 16 | be16(b, at + 2); }

bool starts_with(Bytes bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

Result<ImageHeader> broken(const char* format) {
    return make_error(std::string("the ") + format + " header is broken or cut short");
}

// Signature, then the IHDR chunk: length 13, "IHDR", width and height.
Result<ImageHeader> png_header(Bytes b) {
    if (b.size() < 24 || be32(b, 8) != 13 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return broken("PNG");
    return ImageHeader{"png", be32(b, 16), be32(b, 20)};
}

// Segments up to the first start-of-frame marker, which holds height and width.
Result<ImageHeader> jpeg_header(Bytes b) {
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) return broken("JPEG");
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) break;  // image end or data before any frame
        if (at + 2 > b.size()) break;
        const unsigned length = be16(b, at);
        if (length < 2) break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 7 > b.size()) break;
            const unsigned height = be16(b, at + 3), width = be16(b, at + 5);
            // A height given only after the data (DNL) is not supported by the decoder either.
            if (height == 0 || width == 0) break;
            return ImageHeader{"jpeg", width, height};
        }
        at += length;
    }
    return broken("JPEG");
}

// Skips a run of GIF data sub-blocks (each a length byte and that many bytes, ended by 0);
// the position after it, or none when the file ends first.
std::optional<std::size_t> skip_sub_blocks(Bytes b, std::size_t at) {
    while (at < b.size()) {
        const std::size_t length = b[at];
        ++at;
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

// The logical screen, then every frame: the decoder draws frames onto a canvas that reaches
// the farthest frame edge.
Result<ImageHeader> gif_header(Bytes b) {
    if (b.size() < 13) return broken("GIF");
    ImageHeader header{"gif", le16(b, 6), le16(b, 8)};
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);  // global colour table
    while (at < b.size()) {
        const std::uint8_t block = b[at];
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension: label, then sub-blocks
            if (at + 2 > b.size()) break;
            auto next = skip_sub_blocks(b, at + 2);
            if (!next) break;
            at = *next;
        } else if (block == 0x2C) {  // image descriptor
            if (at + 10 > b.size()) break;
            // A frame without area holds no pixel; the decoder takes its empty canvas for memory
            // it could not get.
            if (le16(b, at + 5) == 0 || le16(b, at + 7) == 0) return broken("GIF");
            header.width = std::max<std::uint32_t>(header.width, le16(b, at + 1) + le16(b, at + 5));
            header.height = std::max<std::uint32_t>(header.height, le16(b, at + 3) + le16(b, at + 7));
            const std::uint8_t flags = b[at + 9];
            at += 10;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);  // local colour table
            auto next = skip_sub_blocks(b, at + 1);           // after the LZW code size
            if (!next) break;
            at = *next;
        } else {
            return broken("GIF");
        }
    }
    return header;
}

// The header's own length says which kind of header follows; the decoder reads that many
// bytes, so only the lengths of real BMP headers are taken. So does the colour table after it:
// the decoders set aside as many bytes as the header's colour count asks for, so the table it
// declares must lie within the file.
Result<ImageHeader> dib_header(Bytes b, std::size_t at, const char* format, bool icon) {
    const char* name = icon ? "ICO" : "BMP";
    if (at + 4 > b.size()) return broken(name);
    const std::uint32_t size = le32(b, at);
    static constexpr std::array<std::uint32_t, 8> known = {12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(known.begin(), known.end(), size) == known.end() || at + size > b.size()) return broken(name);
    if (size >= 36) {
        const std::uint64_t colour_table = std::uint64_t{le32(b, at + 32)} * 4;
        if (at + size + colour_table > b.size()) return broken(name);
    }
    std::int64_t width, height;
    if (size == 12) {
        width = le16(b, at + 4);
        height = le16(b, at + 6);
    } else {
        width = static_cast<std::int32_t>(le32(b, at + 4));
        height = static_cast<std::int32_t>(le32(b, at + 8));
    }
    if (width < 0 || height == INT32_MIN) return broken(name);
    height = std::llabs(height);
    if (icon) height /= 2;  // an icon's picture holds its colours and its mask, one above the other
    return ImageHeader{format, static_cast<std::uint32_t>(std::min<std::int64_t>(width, UINT32_MAX)),
                       static_cast<std::uint32_t>(height)};
}

// The file header says where the pixels begin; the decoder keeps everything up to there, so
// that place must lie within the file.
Result<ImageHeader> bmp_header(Bytes b) {
    if (b.size() < 14 || le32(b, 10) > b.size()) return broken("BMP");
    return dib_header(b, 14, "bmp", false);
}

// An icon file of one BMP picture (image_ico.hpp): the directory entry, then the picture.
Result<ImageHeader> ico_header(Bytes b) {
    if (b.size() < 22) return broken("ICO");
    const std::uint32_t offset = le32(b, 18);
    if (offset > b.size()) return broken("ICO");
    return dib_header(b, offset, "ico", true);
}

// TGA has no signature; the decoder knows it by a colour-map flag of 0 or 1 and an image type
// it reads. The size is in the fixed 18-byte header.
Result<ImageHeader> tga_header(Bytes b) {
    return ImageHeader{"tga", le16(b, 12), le16(b, 14)};
}

bool looks_like_tga(Bytes b) {
    static constexpr std::array<std::uint8_t, 6> types = {1, 2, 3, 9, 10, 11};
    return b.size() >= 18 && b[1] <= 1 && std::find(types.begin(), types.end(), b[2]) != types.end();
}

}  // namespace

Result<ImageHeader> read_image_header(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return png_header(bytes);
    if (starts_with(bytes, {0xFF, 0xD8, 0xFF})) return jpeg_header(bytes);
    if (starts_with(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || starts_with(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
        return gif_header(bytes);
    if (starts_with(bytes, {'B', 'M'})) return bmp_header(bytes);
    if (looks_like_ico(bytes)) return ico_header(bytes);
    if (looks_like_tga(bytes)) return tga_header(bytes);
    return make_error(unknown_format);
}

}  // namespace platform::detail
