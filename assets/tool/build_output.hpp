#pragma once
// The files of the interface's build output, as the asset table takes them.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.hpp"

namespace quenda::assets {

struct SourceFile {
    std::string key;      // "/" + the path relative to the output folder, "/" separated
    std::string content;  // the file's bytes
};

// Every regular file under `folder`, used or not, sorted by key.
platform::Result<std::vector<SourceFile>> collect_build_output(const std::filesystem::path& folder);

// The whole content of one file.
platform::Result<std::string> read_file_bytes(const std::filesystem::path& file);

}  // namespace quenda::assets
