/*
 * Reads the update server's JSON manifest into an UpdateManifest and picks one platform's package
 * from it. parse_update_manifest requires a "version" text that parses as a semantic version,
 * takes the optional "notes" and "pub_date", and keeps the whole object in raw. manifest_package
 * reads "platforms" from raw only when it is called, so a manifest without "platforms" still
 * parses.
 */
#include "update_manifest.hpp"

namespace plugins {

namespace {

// A missing key or a JSON null gives an empty optional; any other value that is not a text is an
// error that names the key.
platform::Result<std::optional<std::string>> optional_text(const platform::Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::optional<std::string>{};
    if (!found->is_string()) return platform::make_error(std::string("the update manifest's \"") + key + "\" is not a text");
    return std::optional<std::string>(found->get<std::string>());
}

}  // namespace

// Chosen at compile time from the target's architecture macros; an architecture not listed gives
// "linux-unknown".
std::string update_platform_key() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#elif defined(__arm__)
    return "linux-armv7";
#else
    return "linux-unknown";
#endif
}

platform::Result<UpdateManifest> parse_update_manifest(std::string_view text) {
    auto read = platform::parse_json_text(text);
    // Text that does not parse as JSON and JSON that is not an object get different messages, and
    // only the first carries the parser's reason.
    if (!read) return platform::make_error("the update manifest is not a JSON object: " + read.error());
    platform::Json json = std::move(*read);
    if (!json.is_object()) return platform::make_error("the update manifest is not a JSON object");
    UpdateManifest manifest;
    auto version = json.find("version");
    if (version == json.end() || !version->is_string())
        return platform::make_error("the update manifest has no \"version\" text");
    manifest.version = version->get<std::string>();
    auto semantic = platform::parse_semantic_version(manifest.version);
    if (!semantic) return platform::make_error("the update manifest's version \"" + manifest.version + "\" is not a version: " + semantic.error());
    manifest.semantic = *semantic;
    auto notes = optional_text(json, "notes");
    if (!notes) return platform::make_error(notes.error());
    manifest.notes = *notes;
    auto date = optional_text(json, "pub_date");
    if (!date) return platform::make_error(date.error());
    manifest.pub_date = *date;
    manifest.raw = std::move(json);
    return manifest;
}

// Each check names platform_key in its error, so a manifest that offers only "linux-x86_64" gives
// "…offers no package for linux-aarch64" on an aarch64 build.
platform::Result<UpdatePackage> manifest_package(const UpdateManifest& manifest, const std::string& platform_key) {
    auto platforms = manifest.raw.find("platforms");
    if (platforms == manifest.raw.end() || !platforms->is_object())
        return platform::make_error("the update manifest has no \"platforms\" object");
    auto entry = platforms->find(platform_key);
    if (entry == platforms->end()) return platform::make_error("the update manifest offers no package for " + platform_key);
    if (!entry->is_object()) return platform::make_error("the update manifest's entry for " + platform_key + " is not an object");
    auto url = entry->find("url");
    auto signature = entry->find("signature");
    if (url == entry->end() || !url->is_string())
        return platform::make_error("the update manifest's entry for " + platform_key + " has no \"url\" text");
    if (signature == entry->end() || !signature->is_string())
        return platform::make_error("the update manifest's entry for " + platform_key + " has no \"signature\" text");
    return UpdatePackage{url->get<std::string>(), signature->get<std::string>()};
}

}  // namespace plugins
