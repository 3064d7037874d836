/*
 * Rewrites the origin settings in the scripts of another table: get passes every key through, and
 * only for keys ending in .js does with_server_origin replace the text between the quotes after
 * each setting name with the origin.
 */
#include "server_origin_asset_table.hpp"

namespace e2e {

std::string with_server_origin(std::string script, const std::string& origin) {
    for (const std::string setting : {"apiOrigin:", "downloadOrigin:", "fallbackOrigin:", "imageOrigin:"}) {
        // Searching again from at + 1 finds each later occurrence; e.g. apiOrigin:'x' with origin
        // O becomes apiOrigin:'O'.
        for (std::size_t at = script.find(setting); at != std::string::npos; at = script.find(setting, at + 1)) {
            const std::size_t open = at + setting.size();
            if (open >= script.size()) break;
            const char quote = script[open];
            // A setting not followed at once by a quote, such as one with a space or a variable
            // after the colon, is left as it is.
            if (quote != '"' && quote != '\'' && quote != '`') continue;
            const std::size_t close = script.find(quote, open + 1);
            if (close == std::string::npos) break;
            script.replace(open + 1, close - open - 1, origin);
        }
    }
    return script;
}

std::optional<std::string> ServerOriginAssetTable::get(std::string_view key) const {
    auto content = built_->get(key);
    if (content && key.ends_with(".js")) *content = with_server_origin(std::move(*content), origin_);
    return content;
}

}  // namespace e2e
