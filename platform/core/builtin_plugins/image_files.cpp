/*
 * Decides whether a path a page names may be read as an image, then reads and decodes it. A
 * relative path is first resolved inside the resource directory. The result is made canonical,
 * following links, and must lie under one of the canonical folders that readable_folders collects
 * and be a regular file. Reading then checks the file size against max_image_bytes before loading
 * the whole file, and hands the bytes to decode_image.
 */
#include "builtin_plugins/image_files.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "builtin_plugins/image_decode.hpp"
#include "core/app_state.hpp"
#include "platform/paths.hpp"

namespace platform::detail {

namespace {

namespace fs = std::filesystem;

// A folder whose path is unavailable or cannot be made canonical is left out, so it admits
// nothing.
std::optional<fs::path> real_directory(const Result<fs::path>& directory) {
    if (!directory) return std::nullopt;
    std::error_code error;
    fs::path real = fs::canonical(*directory, error);
    if (error) return std::nullopt;  // a folder that does not exist holds no file either
    return real;
}

// Both paths must be canonical. The folder itself (".") and anything reached through ".." count as
// outside. For example, /d/app/icon.png against /d/app gives "icon.png", which is inside; /d/other
// gives "../other", which is outside.
bool is_inside(const fs::path& file, const fs::path& folder) {
    fs::path relative = file.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

std::vector<fs::path> readable_folders(const AppHandle& app) {
    std::vector<fs::path> folders;
    for (const auto& directory : {Result<fs::path>(app.state().resource_directory), app_config_directory(app),
                                  app_data_directory(app), app_local_data_directory(app), app_cache_directory(app),
                                  app_log_directory(app)}) {
        if (auto real = real_directory(directory)) folders.push_back(*real);
    }
    return folders;
}

}  // namespace

Result<fs::path> admitted_image_path(const AppHandle& app, const std::string& path) {
    if (path.empty()) return make_error("an image path is empty");
    fs::path named(path);
    if (named.is_relative()) {
        auto inside = resolve_resource_path(app, path);
        if (!inside) return make_error("the image file " + path + " is not allowed: " + inside.error());
        named = *inside;
    }
    std::error_code error;
    fs::path real = fs::canonical(named, error);
    if (error) return make_error("cannot read the image file " + path + ": " + error.message());
    bool admitted = false;
    // Once a folder matches, admitted stays true; the remaining checks cannot undo it.
    for (const auto& folder : readable_folders(app)) admitted = admitted || is_inside(real, folder);
    if (!admitted)
        return make_error("the image file " + path +
                          " is not allowed: only files in the resource directory or the application's own "
                          "directories are read");
    // With the error-code overload, a failed status check reads as "not a file" instead of
    // throwing.
    if (!fs::is_regular_file(real, error)) return make_error("cannot read the image file " + path + ": not a file");
    return real;
}

Result<RgbaImage> read_image_file(const AppHandle& app, const std::string& path) {
    auto real = admitted_image_path(app, path);
    if (!real) return make_error(real.error());
    std::error_code error;
    const auto size = fs::file_size(*real, error);
    if (error) return make_error("cannot read the image file " + path + ": " + error.message());
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > max_image_bytes) return make_error("cannot read the image file " + path + ": it is too large for an image");
    std::ifstream file(*real, std::ios::binary);
    if (!file) return make_error("cannot read the image file " + path);
    // The extra parentheses keep the line from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only badbit counts as a failure here; reaching the end of the file sets eofbit, which is
    // expected.
    if (file.bad()) return make_error("cannot read the image file " + path);
    auto image = decode_image(bytes);
    if (!image) return make_error(path + ": " + image.error());
    return image;
}

}  // namespace platform::detail
