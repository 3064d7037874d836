// The own origin: every request of an application page is answered from the asset table.
// Routes live in the fragment, so any path that names no file is given the entry page and
// the interface picks its screen from the hash.

#include "platform/assets.hpp"

namespace platform {
namespace {

constexpr std::string_view kEntryPage = "/index.html";

std::string_view path_without_query(std::string_view path) {
    return path.substr(0, path.find_first_of("?#"));
}

}  // namespace

ServedAsset serve_asset(const AssetTable& table, std::string_view request_path) {
    const std::string_view path = path_without_query(request_path);
    if (!path.empty() && path != "/") {
        const std::string key(path);
        for (std::string candidate : {key, key + ".html", key + "/index.html"}) {
            if (auto content = table.get(candidate)) {
                std::string mime = mime_type_for(candidate);
                return ServedAsset{std::move(candidate), std::move(*content), std::move(mime)};
            }
        }
    }
    return ServedAsset{std::string(kEntryPage), table.get(kEntryPage).value_or(std::string()),
                       mime_type_for(kEntryPage)};
}

}  // namespace platform
