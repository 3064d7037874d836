// Images through the image service: real PNG and ICO files decode to the same pixels that
// libpng reads from them, raw pixels come back unchanged, and files are read only from the
// program's own folders.

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "test_support/base64.hpp"
#include "tray_app.hpp"

namespace tray_test {
namespace {

namespace fs = std::filesystem;

// Base64 as the page library sends it.
std::string base64(const std::vector<std::uint8_t>& bytes) { return test_support::encode_base64(bytes); }

// Text that is not valid Base64 decodes to an empty vector, so the comparison that follows shows
// the mismatch.
std::vector<std::uint8_t> unbase64(const std::string& text) {
    std::string bytes = test_support::decode_base64(text).value_or("");
    return {bytes.begin(), bytes.end()};
}

// libpng's own reading of a PNG, as RGBA.
struct Pixels {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
// Uses libpng's simplified API: begin_read fills in width and height, and setting format to RGBA
// makes finish_read convert any PNG to 4 bytes per pixel. PNG_IMAGE_SIZE sizes the buffer for that
// format, and a row stride of 0 means packed rows.
Pixels read_png(const std::vector<std::uint8_t>& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) << image.message;
    return pixels;
}

// The PNG picture of the given size inside an ICO file.
std::vector<std::uint8_t> ico_entry(const std::vector<std::uint8_t>& ico, unsigned side) {
    // ICO fields are little-endian; u32 joins two 16-bit halves.
    auto u16 = [&](std::size_t at) { return unsigned(ico[at] | ico[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | u16(at + 2) << 16); };
    // The picture count sits at offset 4 of the 6-byte header, and the 16-byte directory entries
    // follow the header.
    for (unsigned i = 0; i < u16(4); ++i) {
        const std::size_t entry = 6 + 16 * i;
        // A width byte of 0 means 256 pixels, so side 256 matches entries whose first byte is 0.
        // Entry bytes 8 and 12 hold the picture's length and its offset in the file.
        if ((ico[entry] == 0 ? 256u : ico[entry]) == side)
            return {ico.begin() + u32(entry + 12), ico.begin() + u32(entry + 12) + u32(entry + 8)};
    }
    ADD_FAILURE() << "no " << side << " px picture in the icon";
    return {};
}

class Images : public TrayApp {
protected:
    // Both helpers take the resource id returned by an image:* command.
    Json size_of(const Json& rid) { return value("image:size", {{"rid", rid}}); }
    std::vector<std::uint8_t> rgba_of(const Json& rid) { return unbase64(value("image:rgba", {{"rid", rid}}).get<std::string>()); }
};

// The service's pixels for the logo must match libpng's decoding byte for byte.
TEST_F(Images, APngDecodesToThePixelsLibpngReads) {
    auto png = file_bytes(logo_);
    Json rid = value("image:from_bytes", {{"bytes", base64(png)}});
    EXPECT_EQ(size_of(rid), (Json{{"width", 128}, {"height", 128}}));
    auto expected = read_png(png);
    EXPECT_EQ(rgba_of(rid), expected.rgba);
}

TEST_F(Images, TheProgramIconGivesItsLargestPicture) {
    auto expected = read_png(ico_entry(file_bytes(icon_), 256));
    // The icon is loaded by absolute path and by the relative path icons/icon.ico, and both must
    // give its 256 px picture.
    for (const std::string& path : {icon_.string(), std::string("icons/icon.ico")}) {
        Json rid = value("image:from_path", {{"path", path}});
        EXPECT_EQ(size_of(rid), (Json{{"width", 256}, {"height", 256}})) << path;
        EXPECT_EQ(rgba_of(rid), expected.rgba) << path;
    }
}

TEST_F(Images, RawPixelsComeBackUnchanged) {
    std::vector<std::uint8_t> rgba;
    // 3 by 2 pixels at 4 bytes each make 24 bytes, valued 0, 11, 22 up to 253, so any loss or
    // reordering shows.
    for (int i = 0; i < 3 * 2 * 4; ++i) rgba.push_back(static_cast<std::uint8_t>(i * 11));
    Json rid = value("image:new", {{"rgba", base64(rgba)}, {"width", 3}, {"height", 2}});
    EXPECT_EQ(size_of(rid), (Json{{"width", 3}, {"height", 2}}));
    EXPECT_EQ(rgba_of(rid), rgba);
    // Once the resource is closed, its id no longer names an image.
    value("resources:close", {{"rid", rid}});
    EXPECT_EQ(refusal("image:size", {{"rid", rid}}), "resource id " + rid.dump() + " is not an image");
}

TEST_F(Images, BadBytesAndSizesAreRefused) {
    // A PNG that claims 9000 x 9000 pixels (with a correct checksum) is refused before decoding.
    auto huge = file_bytes(logo_);
    // Offsets 16 and 20 hold the IHDR width and height, big-endian, after the 8-byte signature and
    // the chunk's length and type.
    for (int at : {16, 20}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 0x23, huge[at + 3] = 0x28;  // 9000
    }
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is stored
    // big-endian at offset 29; the file stays consistent and only the declared size is at fault.
    const auto crc = crc32(crc32(0, nullptr, 0), huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

    const std::string text_bytes = base64({'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::string command;
        Json args;
        std::string refusal;
    };
    // AAAA is Base64 for 3 bytes, one short of the 4 a 1 x 1 RGBA image needs; a width of 0 is
    // below the minimum, 9000 is above 8192, and -1 does not parse as unsigned.
    for (const auto& [command, args, expected] : std::vector<Case>{
             {"image:from_bytes", {{"bytes", "not base64!"}}, "invalid args `bytes` for command `image:from_bytes`: not Base64 text"},
             {"image:from_bytes", {{"bytes", ""}}, "cannot decode the image: there are no bytes"},
             {"image:from_bytes", {{"bytes", base64(huge)}}, "cannot decode the image: images larger than 8192 x 8192 pixels are not taken"},
             {"image:new", {{"rgba", "AAAA"}, {"width", 1}, {"height", 1}}, "an image of 1 x 1 pixels needs 4 bytes of RGBA, not 3"},
             {"image:new", {{"rgba", ""}, {"width", 0}, {"height", 1}}, "an image needs a width and a height of at least 1 pixel"},
             {"image:new", {{"rgba", ""}, {"width", 9000}, {"height", 1}}, "images larger than 8192 x 8192 pixels are not taken"},
             {"image:new", {{"rgba", ""}, {"width", -1}, {"height", 1}}, "invalid args `width` for command `image:new`: invalid type: integer `-1`, expected u32"},
         }) {
        EXPECT_EQ(refusal(command, args), expected) << command << " " << args.dump().substr(0, 80);
    }
    // Only the prefix is fixed for text bytes, since the decoder's own reason follows it.
    auto not_image = refusal("image:from_bytes", {{"bytes", text_bytes}});
    EXPECT_EQ(not_image.rfind("cannot decode the image: ", 0), 0u) << not_image;
}

// Files that declare gigabytes of pixels (or of header) in a few bytes, or frames of no size,
// are refused by what they declare, before a decoder sets any memory aside; the replay of
// tests/fuzz/reproducers/image runs them under an allocation cap as well.
TEST_F(Images, ImagesThatDeclareTooMuchAreRefusedBeforeDecoding) {
    // These files are sent as bytes to the service, not read from a path.
    const fs::path reproducers = fs::path(QUENDA_SOURCE_DIR) / "tests/fuzz/reproducers/image";
    const std::string too_large = "cannot decode the image: images larger than 8192 x 8192 pixels are not taken";
    const std::pair<const char*, std::string> cases[] = {
        {"gif-screen-28009x26465.gif", too_large},
        {"gif-frame-beyond-small-screen.gif", too_large},
        {"tga-64256x45186.tga", too_large},
        {"ico-with-png-of-40000x40000.ico", too_large},
        {"ico-with-bmp-of-40000x40000.ico", too_large},
        {"bmp-header-of-3-7-gb.bmp", "cannot decode the image: the BMP header is broken or cut short"},
        {"bmp-pixels-beyond-the-file.bmp", "cannot decode the image: the BMP header is broken or cut short"},
        // A colour count of 3.6 billion: the icon decoder would set 1.5 GB aside for the table.
        {"ico-colour-table-of-1-5-gb.ico", "cannot decode the image: the ICO header is broken or cut short"},
        // A frame with no area: the decoder would say it ran out of memory.
        {"gif-frame-of-width-0.gif", "cannot decode the image: the GIF header is broken or cut short"},
        {"gif-frame-of-height-0.gif", "cannot decode the image: the GIF header is broken or cut short"},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(refusal("image:from_bytes", {{"bytes", base64(file_bytes(reproducers / file))}}), expected) << file;

    // More bytes than any image may have.
    std::vector<std::uint8_t> huge = file_bytes(logo_);
    // Padding the logo with zeros to one byte past 32 MiB makes the byte count, not the content,
    // the cause of the refusal.
    huge.resize(32 * 1024 * 1024 + 1);
    EXPECT_EQ(refusal("image:from_bytes", {{"bytes", base64(huge)}}),
              "cannot decode the image: images of more than 32 MiB are not taken");
}

// The formats whose declared size is read decode; the others are refused as unknown.
TEST_F(Images, SmallImagesOfEveryFormatTakenDecode) {
    const fs::path seeds = fs::path(QUENDA_SOURCE_DIR) / "tests/fuzz/seeds/image";
    const std::pair<const char*, Json> cases[] = {
        {"tiny.png", {{"width", 2}, {"height", 2}}}, {"tiny.jpg", {{"width", 4}, {"height", 3}}},
        {"tiny.gif", {{"width", 1}, {"height", 1}}}, {"tiny.bmp", {{"width", 2}, {"height", 2}}},
        {"tiny.ico", {{"width", 2}, {"height", 2}}}, {"png-picture.ico", {{"width", 4}, {"height", 3}}},
        {"tiny.tga", {{"width", 2}, {"height", 2}}},
    };
    for (const auto& [file, size] : cases) {
        auto answer = call("image:from_bytes", {{"bytes", base64(file_bytes(seeds / file))}});
        // ASSERT stops at the first seed that fails, so size_of is never asked about a rejected
        // answer.
        ASSERT_TRUE(answer.resolved) << file << ": " << answer.message;
        EXPECT_EQ(size_of(answer.value), size) << file;
    }
    // A binary PPM and an XPM image are formats whose size is not read, so both are refused as
    // unknown.
    for (const std::string& other : {std::string("P6\n1 1\n255\n\x10\x20\x30"), std::string("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};")}) {
        EXPECT_EQ(refusal("image:from_bytes", {{"bytes", base64(std::vector<std::uint8_t>(other.begin(), other.end()))}}),
                  "cannot decode the image: the data is not an image of a known format");
    }
}

TEST_F(Images, FilesAreReadOnlyFromTheProgramsOwnFolders) {
    // Sets up an admitted file deep in the data folder and escapes from the resource folder: a
    // symlinked file and a symlinked folder that lead outside.
    fs::create_directories(data_dir_ / "icons/deep");
    fs::copy_file(logo_, data_dir_ / "icons/deep/logo.png");
    fs::create_symlink(outside_, resources_ / "icons/link.png");
    fs::create_directory_symlink(root_ / "outside", resources_ / "elsewhere");

    for (const auto& admitted : {icon_.string(), std::string("icons/icon.ico"), (data_dir_ / "icons/deep/logo.png").string()})
        EXPECT_TRUE(call("image:from_path", {{"path", admitted}}).resolved) << admitted;

    const std::string not_allowed = " is not allowed: only files in the resource directory or the application's own directories are read";
    struct Case {
        std::string path;
        std::string refusal;
    };
    // Absolute paths and links that lead outside are refused with the path as given; a relative
    // path that climbs out gets a resource-path reason instead; a missing file and a folder fail
    // as reads.
    for (const auto& [path, expected] : std::vector<Case>{
             {outside_.string(), "the image file " + outside_.string() + not_allowed},
             {(resources_ / "icons/link.png").string(), "the image file " + (resources_ / "icons/link.png").string() + not_allowed},
             {"elsewhere/secret.png", "the image file elsewhere/secret.png" + not_allowed},
             {(resources_ / "icons/../../outside/secret.png").string(),
              "the image file " + (resources_ / "icons/../../outside/secret.png").string() + not_allowed},
             {"../outside/secret.png", "the image file ../outside/secret.png is not allowed: resource path leaves the resource directory: ../outside/secret.png"},
             {(resources_ / "missing.png").string(), "cannot read the image file " + (resources_ / "missing.png").string() + ": No such file or directory"},
             {(resources_ / "icons").string(), "cannot read the image file " + (resources_ / "icons").string() + ": not a file"},
             {"", "an image path is empty"},
         }) {
        EXPECT_EQ(refusal("image:from_path", {{"path", path}}), expected) << path;
    }
}

}  // namespace
}  // namespace tray_test
