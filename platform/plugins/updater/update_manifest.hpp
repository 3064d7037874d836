#pragma once
// The update manifest that the update server publishes ("quenda-latest.json"):
//   { "version": "1.5.0", "notes": "...", "pub_date": "2024-05-01T10:00:00Z",
//     "platforms": { "linux-x86_64": { "url": "https://.../quenda", "signature": "<Base64>" } } }
// `signature` is the Base64 of the text of the package's .minisig file.

#include <optional>
#include <string>
#include <string_view>

#include "platform/context.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"

namespace plugins {

struct UpdateManifest {
    std::string version;                  // as written
    platform::SemanticVersion semantic;   // parsed
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    platform::Json raw;
};

struct UpdatePackage {
    std::string url;
    std::string signature;
};

// The platform key of this build: "linux-x86_64", "linux-aarch64", ...
std::string update_platform_key();

platform::Result<UpdateManifest> parse_update_manifest(std::string_view text);

// The package of the manifest for `platform_key`.
platform::Result<UpdatePackage> manifest_package(const UpdateManifest& manifest, const std::string& platform_key);

}  // namespace plugins
