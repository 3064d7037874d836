#pragma once
// The asset table as the build step packs it: every file of the build output compressed, the
// script digests, the perfect hash, and the plug-in page modules.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "perfect_hash_builder.hpp"
#include "platform/result.hpp"

namespace quenda::assets {

struct PackedAsset {
    std::string key;
    std::string stored;  // one brotli stream
    std::size_t original_size = 0;
};

struct PackedTable {
    std::vector<PackedAsset> entries;          // table order: sorted by key
    BuiltPerfectHash hash;                     // slots index `entries`
    std::vector<std::string> script_digests;   // of every ".js" entry, in table order
    std::vector<std::string> page_modules;     // in the order given
};

struct PackOptions {
    std::filesystem::path build_output;
    std::vector<std::filesystem::path> page_modules;
    int quality = 11;
};

platform::Result<PackedTable> pack_table(const PackOptions& options);

}  // namespace quenda::assets
