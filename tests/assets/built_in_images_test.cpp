// The images the program carries for when the image server does not answer: the fallback tile
// image and the four built-in wallpapers, in the embedded asset table, decodable, small, and
// looking like wallpapers (a soft gradient, dark enough for the board's white titles, each its
// own).

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "builtin_plugins/image_decode.hpp"

namespace {

using platform::RgbaImage;

RgbaImage decoded(const std::string& key) {
    auto table = quenda::embedded_asset_table();
    auto content = table->get(key);
    EXPECT_TRUE(content.has_value()) << key << " is not in the table";
    if (!content) return {};
    auto image = platform::detail::decode_image(
        std::span(reinterpret_cast<const std::uint8_t*>(content->data()), content->size()));
    EXPECT_TRUE(image) << key << ": " << (image ? "" : image.error());
    EXPECT_LE(content->size(), 64u * 1024) << key << " is not small";
    return image ? *image : RgbaImage{};
}

struct Rgb {
    double r, g, b;
};

Rgb pixel(const RgbaImage& image, double fx, double fy) {
    const auto x = static_cast<std::uint32_t>(fx * (image.width - 1));
    const auto y = static_cast<std::uint32_t>(fy * (image.height - 1));
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {double(p[0]), double(p[1]), double(p[2])};
}

double luminance(Rgb c) { return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255; }
double distance(Rgb a, Rgb b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

TEST(BuiltInImages, TheFallbackTileImageIsTheLogo) {
    const auto logo = decoded("/quenda.png");
    EXPECT_EQ(logo.width, 288u);
    EXPECT_EQ(logo.height, 288u);
}

TEST(BuiltInImages, TheFourWallpapersAreSoftDarkGradientsEachOfItsOwn) {
    std::vector<Rgb> middles;
    for (int key = 1; key <= 4; ++key) {
        SCOPED_TRACE(key);
        const auto image = decoded("/quenda-bg-" + std::to_string(key) + ".png");
        ASSERT_GE(image.width, 256u);
        // Upright, as the board's window is.
        EXPECT_GT(image.height, image.width);
        std::vector<Rgb> samples;
        for (double fy = 0; fy <= 1.0; fy += 0.125)
            for (double fx = 0; fx <= 1.0; fx += 0.125) samples.push_back(pixel(image, fx, fy));
        double darkest = 1, lightest = 0;
        for (const auto& sample : samples) {
            darkest = std::min(darkest, luminance(sample));
            lightest = std::max(lightest, luminance(sample));
        }
        // Opaque: nothing behind the window shows through.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255);
        // White titles stay readable everywhere; not one flat colour.
        EXPECT_LT(lightest, 0.5);
        EXPECT_GT(lightest - darkest, 0.05);
        // Soft: neighbouring pixels hardly differ anywhere.
        for (std::uint32_t y = 0; y + 1 < image.height; y += 7)
            for (std::uint32_t x = 0; x + 1 < image.width; x += 7) {
                const double fx = double(x) / (image.width - 1), fy = double(y) / (image.height - 1);
                const double dx = 1.0 / (image.width - 1), dy = 1.0 / (image.height - 1);
                ASSERT_LT(distance(pixel(image, fx, fy), pixel(image, fx + dx, fy + dy)), 8.0) << x << "," << y;
            }
        middles.push_back(pixel(image, 0.5, 0.5));
    }
    for (std::size_t a = 0; a < middles.size(); ++a)
        for (std::size_t b = a + 1; b < middles.size(); ++b)
            EXPECT_GT(distance(middles[a], middles[b]), 20.0) << "wallpapers " << a + 1 << " and " << b + 1 << " look alike";
}

}  // namespace
