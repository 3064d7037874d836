/*
 * Reads the directory of an ICO file and picks one picture from it, by area first and then by bits
 * per pixel, skipping entries whose bytes fall outside the file. A picture that begins with the
 * PNG signature is returned as its own bytes. Any other picture is wrapped in a new ICO file with
 * one entry: the header, then the copied entry, then the picture. That entry's offset is rewritten
 * because the picture's position changes. All multi-byte fields are read little-endian.
 */
#include "builtin_plugins/image_ico.hpp"

#include <algorithm>

namespace platform::detail {

namespace {

constexpr std::size_t header_size = 6;
constexpr std::size_t entry_size = 16;

// Little-endian, so the bytes 0x01 0x02 read as 0x0201; the caller keeps at + 1 (at + 3 for
// read32) inside the span.
unsigned read16(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }
std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return read16(bytes, at) | std::uint32_t(read16(bytes, at + 2)) << 16;
}

void write32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

bool looks_like_ico(std::span<const std::uint8_t> bytes) {
    // Reserved word 0, type 1 (an icon, where a cursor would be 2), and at least one entry.
    return bytes.size() >= header_size && read16(bytes, 0) == 0 && read16(bytes, 2) == 1 && read16(bytes, 4) > 0;
}

std::optional<std::vector<std::uint8_t>> largest_ico_picture(std::span<const std::uint8_t> bytes) {
    if (!looks_like_ico(bytes)) return std::nullopt;
    const unsigned count = read16(bytes, 4);
    // The whole directory must be present before any entry is read: count entries of 16 bytes
    // after the 6-byte header, so 3 entries need 54 bytes.
    if (bytes.size() < header_size + entry_size * count) return std::nullopt;
    std::optional<std::size_t> best;
    auto rank = [&](std::size_t entry) {
        // A width or height byte of 0 stands for 256, so a 0 by 0 entry ranks as 65536 pixels.
        const unsigned width = bytes[entry] == 0 ? 256 : bytes[entry];
        const unsigned height = bytes[entry + 1] == 0 ? 256 : bytes[entry + 1];
        return std::pair{width * height, read16(bytes, entry + 6)};  // area, then bits per pixel
    };
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = header_size + entry_size * i;
        const std::uint32_t size = read32(bytes, entry + 8);
        const std::uint32_t offset = read32(bytes, entry + 12);
        // Testing offset first keeps bytes.size() - offset from wrapping below zero; an empty
        // picture is skipped too.
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) continue;  // a picture outside the file
        // Pairs compare area first and bit depth only on a tie; on a full tie the earlier entry
        // stays.
        if (!best || rank(entry) > rank(*best)) best = entry;
    }
    if (!best) return std::nullopt;
    const std::uint32_t size = read32(bytes, *best + 8);
    const auto picture = bytes.subspan(read32(bytes, *best + 12), size);
    static constexpr std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (picture.size() >= sizeof png_signature && std::equal(std::begin(png_signature), std::end(png_signature), picture.begin()))
        return std::vector<std::uint8_t>(picture.begin(), picture.end());
    std::vector<std::uint8_t> single(header_size + entry_size);
    single[2] = 1;  // an icon
    single[4] = 1;  // of one picture
    std::copy_n(bytes.begin() + *best, entry_size, single.begin() + header_size);
    // The copied entry still holds its offset in the source file; in the new file the picture
    // begins right after the single entry, at 6 + 16 = 22.
    write32(single, header_size + 12, header_size + entry_size);
    single.insert(single.end(), picture.begin(), picture.end());
    return single;
}

}  // namespace platform::detail
