/*
 * Draws test images on demand and serves them over the loopback server. Fixed API paths get a 404.
 * Every other path goes to image(), which holds mutex_ while it checks drawn_ and, on a miss,
 * picks an image by the shape of the path: a wallpaper, the fallback tile or a host icon. Each one
 * is rendered by draw() through a per-pixel callback that writes colours with put().
 */
#include "image_server.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace e2e {

namespace {

using test_support::HttpReply;
using test_support::HttpRequest;

struct Rgb {
    double r, g, b;
};

// A colour of full saturation at the hue (0 to 1).
Rgb hue_colour(double hue, double light) {
    // Six sextants of the hue circle. For example, hue 0.55 gives h = 3.3, fmod(3.3, 2) = 1.3 and
    // x = 0.7, so the colour is {0, 0.7, 1} scaled by light. Hues above 1 wrap around.
    const double h = std::fmod(hue, 1.0) * 6.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    Rgb c = h < 1 ? Rgb{1, x, 0} : h < 2 ? Rgb{x, 1, 0} : h < 3 ? Rgb{0, 1, x} : h < 4 ? Rgb{0, x, 1} : h < 5 ? Rgb{x, 0, 1} : Rgb{1, 0, x};
    return {c.r * light, c.g * light, c.b * light};
}

// Draws width x height pixels (RGBA) and encodes them as "png" or "jpeg".
std::string draw(int width, int height, const char* format, const std::function<void(int, int, guchar*)>& pixel) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    // Rows can be padded, so each row starts at y * stride; each pixel is 4 bytes because the
    // pixbuf has alpha.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixel(x, y, pixels + y * stride + x * 4);
    GdkPixbuf* encoded = pixbuf;
    // JPEG holds no alpha, so the image is flattened against a checkerboard whose two colours are
    // both 0; the opaque pixels drawn here stay as they are.
    if (std::string(format) == "jpeg") encoded = gdk_pixbuf_composite_color_simple(pixbuf, width, height, GDK_INTERP_NEAREST, 255, 8, 0, 0);
    gchar* buffer = nullptr;
    gsize size = 0;
    std::string bytes;
    // If encoding fails, bytes stays empty, and the request handler answers that with a 404.
    if (gdk_pixbuf_save_to_buffer(encoded, &buffer, &size, format, nullptr, nullptr)) bytes.assign(buffer, size);
    g_free(buffer);
    if (encoded != pixbuf) g_object_unref(encoded);
    g_object_unref(pixbuf);
    return bytes;
}

void put(guchar* out, Rgb colour, double alpha = 1.0) {
    // Clamping keeps the wallpaper bands from wrapping past 0 or 1; alpha is not clamped.
    out[0] = static_cast<guchar>(std::clamp(colour.r, 0.0, 1.0) * 255);
    out[1] = static_cast<guchar>(std::clamp(colour.g, 0.0, 1.0) * 255);
    out[2] = static_cast<guchar>(std::clamp(colour.b, 0.0, 1.0) * 255);
    out[3] = static_cast<guchar>(alpha * 255);
}

// A wallpaper: a diagonal blend of two hues with soft light bands.
std::string wallpaper(int number) {
    // Number 1 gives hues 0.75 and 0.93, both taken modulo 1 in hue_colour.
    const double first = 0.55 + 0.2 * number, second = first + 0.18;
    return draw(640, 720, "jpeg", [&](int x, int y, guchar* out) {
        // t runs from 0 at the top-left corner to just under 1 at the bottom-right, and the band
        // adds up to ±0.06 of light.
        const double t = (x / 640.0 + y / 720.0) / 2.0;
        const Rgb a = hue_colour(first, 0.55), b = hue_colour(second, 0.35);
        const double band = 0.06 * std::sin((x + 2.0 * y) / 90.0);
        put(out, {a.r + (b.r - a.r) * t + band, a.g + (b.g - a.g) * t + band, a.b + (b.b - a.b) * t + band});
    });
}

// A site icon: a square in the host's own colour with a light disc in the middle.
std::string icon(const std::string& host) {
    // The hash picks one of 360 hue steps, so the same host always gets the same colour within a
    // run.
    const double hue = static_cast<double>(std::hash<std::string>{}(host) % 360) / 360.0;
    return draw(96, 96, "png", [&](int x, int y, guchar* out) {
        const double dx = x - 47.5, dy = y - 47.5;
        // The disc has radius 24 and is centred on 47.5, the exact middle of 96 pixels; outside
        // it, light falls from 0.9 at the top towards 0.5 at the bottom.
        const bool disc = dx * dx + dy * dy < 24.0 * 24.0;
        put(out, disc ? Rgb{0.96, 0.96, 0.96} : hue_colour(hue, 0.5 + 0.4 * (1.0 - y / 96.0)));
    });
}

// The fallback tile image: grey with a white ring.
std::string fallback_tile() {
    return draw(96, 96, "png", [](int x, int y, guchar* out) {
        const double d = std::hypot(x - 47.5, y - 47.5);
        put(out, d > 20 && d < 30 ? Rgb{1, 1, 1} : Rgb{0.45, 0.47, 0.5});
    });
}

}  // namespace

ImageServer::ImageServer() {
    for (const char* path : {"/health", "/quenda-groups.json", "/static/quenda-groups.json", "/quenda/favicon"})
        server_.route(path, HttpReply{404, "not found", {"Content-Type: text/plain", "Access-Control-Allow-Origin: *"}});
    server_.otherwise([this](const HttpRequest& request) {
        const std::string path = request.path();
        const bool jpeg = path.ends_with(".jpg");
        std::string body = image(path);
        // An empty body means the path matches no image or its encoding failed.
        if (body.empty()) return HttpReply{404, "not found", {"Content-Type: text/plain"}};
        return HttpReply{200, std::move(body), {jpeg ? "Content-Type: image/jpeg" : "Content-Type: image/png", "Cache-Control: no-store"}};
    });
}

std::string ImageServer::image(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Empty results are cached too, so an unknown path is checked only once.
    if (auto found = drawn_.find(path); found != drawn_.end()) return found->second;
    std::string bytes;
    // atoi stops at the first non-digit: "/quenda-bg-2.jpg" gives 2.
    if (path.starts_with("/quenda-bg-") && path.ends_with(".jpg"))
        bytes = wallpaper(std::atoi(path.c_str() + std::string("/quenda-bg-").size()));
    else if (path == "/quenda.png")
        bytes = fallback_tile();
    else if (path.size() > 1 && path.find('.') != std::string::npos && path.find('/', 1) == std::string::npos)
        bytes = icon(path.substr(1));
    drawn_[path] = bytes;
    return bytes;
}

}  // namespace e2e
