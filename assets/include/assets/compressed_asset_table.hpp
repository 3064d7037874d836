#pragma once
// An asset table over constant data: brotli streams found through a perfect hash. The build
// step generates the data (the embedded table); tests build small tables of their own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/perfect_hash.hpp"
#include "platform/assets.hpp"

namespace quenda::assets {

struct CompressedEntry {
    std::string_view key;     // "/index.html"
    std::string_view stored;  // one complete brotli stream
};

class CompressedAssetTable final : public platform::AssetTable {
public:
    // Views constant data; the spans must outlive the table.
    CompressedAssetTable(std::span<const CompressedEntry> entries, PerfectHashIndex index,
                         std::span<const std::string_view> script_digests);

    // Decompresses anew on every call; the table keeps no decompressed copies.
    std::optional<std::string> get(std::string_view key) const override;
    std::vector<std::string_view> keys() const override;
    std::vector<std::string> script_digests(std::string_view page) const override;

    // The entry holding this key, or none.
    const CompressedEntry* find(std::string_view key) const;
    std::span<const CompressedEntry> entries() const { return entries_; }

private:
    std::span<const CompressedEntry> entries_;
    PerfectHashIndex index_;
    std::span<const std::string_view> script_digests_;
};

}  // namespace quenda::assets
