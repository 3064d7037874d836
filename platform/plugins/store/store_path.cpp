/*
 * Turns a page's store path into a file under the application data directory. Empty paths, paths
 * with a NUL, absolute paths and any path with a ".." part are refused before the path is joined
 * to that directory and normalized.
 */
#include "store_path.hpp"

#include "platform/paths.hpp"
#include "platform/utf8.hpp"
#include "shared/call_values.hpp"

namespace plugins::store {

namespace fs = std::filesystem;

platform::Result<fs::path> resolve_store_path(const platform::AppHandle& app, const std::string& text) {
    // Made before the checks, so every error text quotes the path as well-formed UTF-8.
    const std::string shown = platform::to_well_formed_utf8(text);
    if (text.empty()) return platform::make_error("the store path is empty");
    if (text.find('\0') != std::string::npos) return platform::make_error("the store path holds a NUL character");
    fs::path relative(text);
    if (relative.is_absolute())
        return platform::make_error("store path must be relative to the application data directory: " + shown);
    for (const auto& part : relative)
        if (part == "..") return platform::make_error("store path leaves the application data directory: " + shown);

    auto data_directory = platform::app_data_directory(app);
    if (!data_directory) return platform::make_error("no application data directory: " + data_directory.error());
    fs::path file = (*data_directory / relative).lexically_normal();
    // Paths such as "." or "logs/" normalize to a trailing separator with no file name and are
    // refused here.
    if (!file.has_filename() || file == data_directory->lexically_normal())
        return platform::make_error("store path names a directory, not a file: " + shown);
    return file;
}

}  // namespace plugins::store
