#pragma once
// Asset tables for the desktop test programs: a table of plain texts, and a table that serves
// its own entries first and another table's after them.

#include <map>
#include <memory>
#include <string>

#include "platform/assets.hpp"

namespace e2e {

class MemoryAssetTable : public platform::AssetTable {
public:
    explicit MemoryAssetTable(std::map<std::string, std::string> entries) : entries_(std::move(entries)) {}
    std::optional<std::string> get(std::string_view key) const override;
    std::vector<std::string_view> keys() const override;
    std::vector<std::string> script_digests(std::string_view) const override { return {}; }

private:
    std::map<std::string, std::string> entries_;
};

class CompositeAssetTable : public platform::AssetTable {
public:
    CompositeAssetTable(std::shared_ptr<const platform::AssetTable> first, std::shared_ptr<const platform::AssetTable> then)
        : first_(std::move(first)), then_(std::move(then)) {}
    std::optional<std::string> get(std::string_view key) const override;
    std::vector<std::string_view> keys() const override;
    std::vector<std::string> script_digests(std::string_view page) const override;

private:
    std::shared_ptr<const platform::AssetTable> first_;
    std::shared_ptr<const platform::AssetTable> then_;
};

}  // namespace e2e
