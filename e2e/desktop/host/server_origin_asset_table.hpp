#pragma once
// The interface as a build whose servers (API, download, fallback and image) are all one local
// server would be: the table serves another table's files with the values of the build settings
// apiOrigin, downloadOrigin, fallbackOrigin and imageOrigin in its scripts replaced by the given
// origin. The port of a test's server is known only when the test runs, long after the build.

#include <memory>
#include <string>

#include "platform/assets.hpp"

namespace e2e {

class ServerOriginAssetTable : public platform::AssetTable {
public:
    ServerOriginAssetTable(std::shared_ptr<const platform::AssetTable> built, std::string origin)
        : built_(std::move(built)), origin_(std::move(origin)) {}
    std::optional<std::string> get(std::string_view key) const override;
    std::vector<std::string_view> keys() const override { return built_->keys(); }
    std::vector<std::string> script_digests(std::string_view page) const override { return built_->script_digests(page); }

private:
    std::shared_ptr<const platform::AssetTable> built_;
    std::string origin_;
};

// The script with the value of every `<setting>:"<origin>"` (any quote) set to `origin`.
std::string with_server_origin(std::string script, const std::string& origin);

}  // namespace e2e
