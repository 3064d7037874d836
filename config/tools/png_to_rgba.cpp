// Build step: decodes the logo PNG into raw 8-bit RGBA (rows top to bottom) and writes it as a
// C++ source file, so the program carries the default window icon decoded and never needs an
// image decoder at run time.
//
//   png_to_rgba <input.png> <output.cpp> <width> <height>
//
// The image must have exactly the given size; anything else fails the build with a message.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "png_to_rgba: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return fail("usage: png_to_rgba <input.png> <output.cpp> <width> <height>");
    const std::string input = argv[1];
    const std::string output = argv[2];
    const unsigned long width = std::strtoul(argv[3], nullptr, 10);
    const unsigned long height = std::strtoul(argv[4], nullptr, 10);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, input.c_str()))
        return fail(input + ": " + image.message);
    if (image.width != width || image.height != height) {
        png_image_free(&image);
        return fail(input + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                    ", expected " + std::to_string(width) + "x" + std::to_string(height));
    }
    // Straight (not premultiplied) 8-bit RGBA, whatever the file's own colour type.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return fail(input + ": " + image.message);

    std::ofstream out(output, std::ios::trunc);
    out << "// Generated from " << input << " by png_to_rgba; do not edit.\n"
        << "#include <cstddef>\n\n"
        << "namespace quenda::generated {\n"
        << "extern const std::size_t default_window_icon_width = " << width << ";\n"
        << "extern const std::size_t default_window_icon_height = " << height << ";\n"
        << "extern const unsigned char default_window_icon_rgba[" << pixels.size() << "];\n"
        << "const unsigned char default_window_icon_rgba[" << pixels.size() << "] = {";
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        out << ' ' << static_cast<unsigned>(pixels[i]) << ',';
    }
    out << "\n};\n}  // namespace quenda::generated\n";
    out.close();
    if (!out) return fail("cannot write " + output);
    return 0;
}
