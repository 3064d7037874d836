/*
 * Serves assets from an in-memory map, and layers two tables: a composite answers get from first_
 * and falls back to then_ (which may be null), lists first_'s keys followed by then_'s, so a key
 * held by both appears twice, and takes script digests from then_ alone.
 */
#include "memory_asset_table.hpp"

namespace e2e {

std::optional<std::string> MemoryAssetTable::get(std::string_view key) const {
    auto found = entries_.find(std::string(key));
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string_view> MemoryAssetTable::keys() const {
    std::vector<std::string_view> keys;
    // The views point into the map's own keys, so they stay valid only while this table lives.
    for (const auto& [key, value] : entries_) keys.push_back(key);
    return keys;
}

std::optional<std::string> CompositeAssetTable::get(std::string_view key) const {
    if (auto found = first_->get(key)) return found;
    return then_ ? then_->get(key) : std::nullopt;
}

std::vector<std::string_view> CompositeAssetTable::keys() const {
    auto keys = first_->keys();
    if (then_)
        for (auto key : then_->keys()) keys.push_back(key);
    return keys;
}

std::vector<std::string> CompositeAssetTable::script_digests(std::string_view page) const {
    return then_ ? then_->script_digests(page) : std::vector<std::string>{};
}

}  // namespace e2e
