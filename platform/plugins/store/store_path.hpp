#pragma once
// Where a store's file lives: a page names it by a path relative to the application data
// directory (".quenda.bin"); a path that would leave that directory is refused.

#include <filesystem>
#include <string>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace plugins::store {

platform::Result<std::filesystem::path> resolve_store_path(const platform::AppHandle& app, const std::string& path);

}  // namespace plugins::store
