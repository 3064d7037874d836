#pragma once
// Image files that pages name (tray icons, the About icon, "image:from_path"). Only files in the
// resource directory (the files shipped beside the program) or in one of the application's own
// directories (configuration, data, local data, cache, log) are read: a page must not be able
// to make the host read any other file of the user and show it in the panel. Symbolic links
// are followed before the check, so a link cannot lead out of those folders. A relative path
// is taken inside the resource directory ("icons/icon.ico").

#include <filesystem>
#include <string>

#include "core/tray_menus.hpp"
#include "platform/app.hpp"
#include "platform/result.hpp"

namespace platform::detail {

// The real path of an admitted image file, or why it is refused.
Result<std::filesystem::path> admitted_image_path(const AppHandle& app, const std::string& path);

// Reads and decodes an admitted image file.
Result<RgbaImage> read_image_file(const AppHandle& app, const std::string& path);

}  // namespace platform::detail
