// Placeholder until the generated table lands: an empty table and no page modules.
#include "assets/asset_table.hpp"

namespace quenda {
namespace {
class EmptyAssetTable final : public platform::AssetTable {
public:
    std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
    std::vector<std::string_view> keys() const override { return {}; }
    std::vector<std::string> script_digests(std::string_view) const override { return {}; }
};
}  // namespace

std::shared_ptr<const platform::AssetTable> embedded_asset_table() {
    static const auto table = std::make_shared<const EmptyAssetTable>();
    return table;
}

std::vector<std::string> plugin_page_modules() { return {}; }
}  // namespace quenda
