/*
 * Serves assets from constant entry data. find asks the perfect hash for the one candidate entry
 * and confirms it by comparing keys, get decompresses the confirmed entry's stream, and keys lists
 * the entries in their stored order. The table holds only views, so the entries, slots and digests
 * must stay alive as long as it does.
 */
#include "assets/compressed_asset_table.hpp"

#include "assets/brotli_decode.hpp"

namespace quenda::assets {

CompressedAssetTable::CompressedAssetTable(std::span<const CompressedEntry> entries,
                                           PerfectHashIndex index,
                                           std::span<const std::string_view> script_digests)
    : entries_(entries), index_(index), script_digests_(script_digests) {}

const CompressedEntry* CompressedAssetTable::find(std::string_view key) const {
    const auto candidate = index_.candidate(key);
    // Rejects a slot value past the end of the entries, as when the index was built over a longer
    // list than the entries given.
    if (!candidate || *candidate >= entries_.size()) return nullptr;
    const CompressedEntry& entry = entries_[*candidate];
    // A key absent from the table still maps to some entry, so only an equal key counts as found.
    return entry.key == key ? &entry : nullptr;
}

std::optional<std::string> CompressedAssetTable::get(std::string_view key) const {
    const CompressedEntry* entry = find(key);
    if (!entry) return std::nullopt;
    return decompress_brotli(entry->stored);
}

std::vector<std::string_view> CompressedAssetTable::keys() const {
    std::vector<std::string_view> keys;
    keys.reserve(entries_.size());
    for (const CompressedEntry& entry : entries_) keys.push_back(entry.key);
    return keys;
}

std::vector<std::string> CompressedAssetTable::script_digests(std::string_view) const {
    // No page of the table carries digests of its own, so every page gets the digests of
    // every script.
    return {script_digests_.begin(), script_digests_.end()};
}

}  // namespace quenda::assets
