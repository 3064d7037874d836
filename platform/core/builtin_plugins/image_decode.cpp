/*
 * Turns encoded image bytes into 8-bit RGBA pixels through a gdk-pixbuf loader. Limits are checked
 * at three points: the byte count before anything, the width and height read from the header
 * before a loader exists, and the size the loader announces before it decodes. An ICO file is
 * first narrowed to its largest picture, whose bytes then go the same way as any other file. Raw
 * RGBA buffers are checked against their stated size, and an RGBA image can be written back out as
 * PNG.
 */
#include "builtin_plugins/image_decode.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <optional>
#include <cstring>
#include <string>

#include "builtin_plugins/image_header.hpp"
#include "builtin_plugins/image_ico.hpp"

namespace platform::detail {

namespace {

// Bytes go to the loader in 64 KiB pieces, so the loop can stop between pieces once the size watch
// has refused the image.
constexpr std::size_t write_chunk = 64 * 1024;

std::string side_limit_text() {
    return "images larger than " + std::to_string(max_image_side) + " x " + std::to_string(max_image_side) +
           " pixels are not taken";
}

// Filled by the size-prepared signal during writing. too_large makes decode_image refuse the image
// even when the loader reports no error.
struct SizeWatch {
    int width = 0;
    int height = 0;
    bool too_large = false;
};

bool within_limit(std::uint32_t width, std::uint32_t height) { return width <= max_image_side && height <= max_image_side; }

void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto* watch = static_cast<SizeWatch*>(data);
    watch->width = width;
    watch->height = height;
    // A zero or negative side counts as too large as well.
    if (width <= 0 || height <= 0 || !within_limit(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))) {
        watch->too_large = true;
        // A second guard behind the header check: asked for a size of nothing, the decoders
        // stop before they set memory aside.
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

std::string byte_limit_text() {
    return "images of more than " + std::to_string(max_image_bytes / (1024 * 1024)) + " MiB are not taken";
}

// Frees the error, so a GError must be passed here at most once. A null error, or one without a
// message, gives the fallback text.
std::string take_message(GError* error, const char* fallback) {
    std::string text = error && error->message ? error->message : fallback;
    if (error) g_error_free(error);
    return text;
}

// Copies row by row because pixbuf rows may run past width * channels (the rowstride), while
// output rows are exactly width * 4 bytes. For example, a 2-pixel RGB row with stride 8 reads
// bytes 0-2 and 3-5 and skips 6-7. A pixel without alpha gets 255.
RgbaImage to_rgba(GdkPixbuf* pixbuf) {
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf));
    image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf));
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const guchar* row = pixels + std::size_t(y) * stride;
        std::uint8_t* out = image.rgba.data() + std::size_t(y) * image.width * 4;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const guchar* pixel = row + std::size_t(x) * channels;
            out[x * 4 + 0] = pixel[0];
            out[x * 4 + 1] = pixel[1];
            out[x * 4 + 2] = pixel[2];
            out[x * 4 + 3] = alpha ? pixel[3] : 255;
        }
    }
    return image;
}

}  // namespace

Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return make_error("cannot decode the image: there are no bytes");
    if (bytes.size() > max_image_bytes) return make_error("cannot decode the image: " + byte_limit_text());
    std::optional<std::vector<std::uint8_t>> picture;
    if (looks_like_ico(bytes)) {
        picture = largest_ico_picture(bytes);
        if (!picture) return make_error("cannot decode the image: the icon file holds no readable picture");
        // bytes now views the storage of picture, which lives until the function returns.
        bytes = *picture;
    }
    auto header = read_image_header(bytes);
    if (!header) return make_error("cannot decode the image: " + header.error());
    // The declared size is checked before any loader exists, so a header claiming 10000 x 10 is
    // refused without decoding.
    if (!within_limit(header->width, header->height)) return make_error("cannot decode the image: " + side_limit_text());
    GError* error = nullptr;
    // The loader is chosen by the format the header named rather than guessed from the bytes.
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(header->format, &error);
    if (!loader) return make_error("cannot decode the image: " + take_message(error, "no decoder for the format"));
    SizeWatch watch;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size_prepared), &watch);
    bool written = true;
    // Stops at the first failed write or once the watch has marked the image too large.
    for (std::size_t at = 0; at < bytes.size() && written && !watch.too_large; at += write_chunk) {
        const std::size_t length = std::min(write_chunk, bytes.size() - at);
        written = gdk_pixbuf_loader_write(loader, bytes.data() + at, length, &error);
    }
    // The loader must be closed whatever happened; a failed write has its own message.
    GError* close_error = nullptr;
    // After a failed write, close is given no error pointer, so the write error stays the one
    // reported.
    const bool closed = gdk_pixbuf_loader_close(loader, written ? &close_error : nullptr);
    if (watch.too_large) {
        if (error) g_error_free(error);
        if (close_error) g_error_free(close_error);
        g_object_unref(loader);
        return make_error("cannot decode the image: " + side_limit_text());
    }
    if (!written || !closed) {
        // After a failed write the write error explains the failure; otherwise the close error
        // does.
        std::string why = take_message(written ? close_error : error, "the data is not an image of a known format");
        if (!written && close_error) g_error_free(close_error);
        g_object_unref(loader);
        return make_error("cannot decode the image: " + why);
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // Only 8-bit samples with at least three channels fit the byte-per-channel copy in to_rgba.
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_n_channels(pixbuf) < 3) {
        g_object_unref(loader);
        return make_error("cannot decode the image: the data is not an image of a known format");
    }
    RgbaImage image = to_rgba(pixbuf);
    g_object_unref(loader);
    return image;
}

Result<RgbaImage> make_rgba_image(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return make_error("an image needs a width and a height of at least 1 pixel");
    if (width > max_image_side || height > max_image_side) return make_error(side_limit_text());
    const std::size_t expected = std::size_t(width) * height * 4;
    if (rgba.size() != expected)
        return make_error("an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs " +
                          std::to_string(expected) + " bytes of RGBA, not " + std::to_string(rgba.size()));
    return RgbaImage{width, height, std::move(rgba)};
}

Result<std::vector<std::uint8_t>> encode_png(const RgbaImage& image) {
    // The pixbuf wraps image.rgba with no destroy function and is released before returning, so
    // the pixels only need to outlive this call.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(image.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                 static_cast<int>(image.width), static_cast<int>(image.height),
                                                 static_cast<int>(image.width * 4), nullptr, nullptr);
    if (!pixbuf) return make_error("cannot encode the image as PNG");
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr);
    g_object_unref(pixbuf);
    if (!saved) return make_error("cannot encode the image as PNG: " + take_message(error, "unknown failure"));
    // The buffer GLib allocated is copied into the vector and then freed with g_free.
    std::vector<std::uint8_t> png(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    return png;
}

}  // namespace platform::detail
