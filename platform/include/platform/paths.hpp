#pragma once
// The application's directories.

#include <filesystem>
#include <string>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace platform {

// A relative path resolved against the resource directory: the folder of the executable, where
// the build installs the files shipped beside the program. Absolute paths and paths that climb
// out of the resource directory are refused.
Result<std::filesystem::path> resolve_resource_path(const AppHandle& app, const std::string& relative);

// The per-user data directory of the application: the XDG data home ($XDG_DATA_HOME, or
// ~/.local/share) followed by the application identifier.
Result<std::filesystem::path> app_data_directory(const AppHandle& app);

// The other per-user directories named after the identifier (XDG configuration, cache and
// state homes; local data is the data directory, logs live under the state home).
Result<std::filesystem::path> app_config_directory(const AppHandle& app);
Result<std::filesystem::path> app_local_data_directory(const AppHandle& app);
Result<std::filesystem::path> app_cache_directory(const AppHandle& app);
Result<std::filesystem::path> app_log_directory(const AppHandle& app);

}  // namespace platform
