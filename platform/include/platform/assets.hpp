#pragma once
// The asset table: the interface's build output, compressed into the program, served as the
// application's own origin.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AssetTable {
public:
    virtual ~AssetTable() = default;
    // The decompressed content of the entry with this key ("/index.html"), or none when the
    // key is not in the table or its stream does not decompress.
    virtual std::optional<std::string> get(std::string_view key) const = 0;
    // Every key, in table order.
    virtual std::vector<std::string_view> keys() const = 0;
    // The content-security-policy sources of the scripts ("'sha256-...'"): the page's own
    // (none) followed by those of every script of the table.
    virtual std::vector<std::string> script_digests(std::string_view page) const = 0;
};

struct ServedAsset {
    std::string key;        // the entry that answered
    std::string content;
    std::string mime_type;  // from the key's extension
};

// Answers a request for a path of the own origin: "" and "/" give "/index.html"; any other path
// is tried as a key, then with ".html", then with "/index.html" appended, and finally
// "/index.html" is served. Query and fragment are not part of the path.
ServedAsset serve_asset(const AssetTable& table, std::string_view path);

// The content type of a key, from its extension.
std::string mime_type_for(std::string_view key);

}  // namespace platform
