#pragma once
// The application context: the configuration, the asset table and the capability grants that
// the build fixes and the program carries. The application provides build_app_context; the
// platform reads the context to create the configured windows, serve the own origin, name the
// per-user directories and check every bridge call.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/grants.hpp"
#include "platform/result.hpp"
#include "platform/window.hpp"

namespace platform {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
    std::string build;
};
// Parses "1.4.8", "2.0.0-beta.1+build.5"; the error says what does not parse.
Result<SemanticVersion> parse_semantic_version(std::string_view text);
// Semantic-version precedence: negative, zero or positive.
int compare_semantic_versions(const SemanticVersion& a, const SemanticVersion& b);

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string public_key;    // Base64 of the two-line minisign public key
    std::string install_mode;  // "passive"
};

struct WindowIcon {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowOptions> windows;  // created at start, before the setup hook
    bool global_bridge_library = true;
    std::optional<std::string> content_security_policy;
    std::vector<std::string> bundle_icons;
    // What a desktop's application menus show of the installed program, with its name and icon.
    std::string bundle_comment;
    std::vector<std::string> bundle_categories;  // freedesktop.org menu categories
    PackageInfo package;
    UpdaterSettings updater;
};

struct AppContext {
    AppConfig config;
    std::shared_ptr<const AssetTable> assets;
    std::shared_ptr<const GrantTable> grants;
    WindowIcon default_window_icon;
    // The page modules of the plug-ins, attached to the global bridge library of every page.
    std::vector<std::string> plugin_page_modules;
};

// Provided by the application: builds its context. Runs on the context thread at start.
Result<AppContext> build_app_context();

}  // namespace platform
