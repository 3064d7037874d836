// The application's identity, its one configured window and the settings of the updater.
// Everything here is fixed at build time; what the user changes lives in the store file, local
// storage and the browsing data directories, never here.

#include "config/app_config.hpp"

#include "quenda_build_settings.hpp"

namespace quenda {

namespace {

constexpr const char* product_name = "Quenda";
constexpr const char* version_text = "1.4.8";
// Names the per-user directories, the browsing data directories and the instance lock.
constexpr const char* identifier = "app.quenda.launcher.app";

// Window "main", which the framework creates before the setup hook runs. The setup hook turns
// its decorations off right after creation so the page can draw its own title bar.
//
// Settings this window leaves at what every window already gets, so WindowOptions carries no
// field for them: it follows the system theme, keeps persistent browsing data (no private
// browsing), loads no browser extensions, uses no proxy and no extra engine arguments, has no
// backdrop effects and no parent window. The macOS-only settings have no counterpart here.
platform::WindowOptions main_window() {
    platform::WindowOptions window;
    window.label = "main";
    window.title = product_name;
    window.page = "index.html";
    window.inner_size = {626, 720};
    window.min_inner_size = platform::LogicalSize{242, 200};
    window.max_inner_size = std::nullopt;
    window.position = std::nullopt;  // the system places it
    window.center = false;
    window.resizable = true;
    window.maximizable = true;
    window.minimizable = true;
    window.closable = true;
    window.fullscreen = false;
    window.maximized = false;
    window.focused = true;
    window.visible = true;
    // The page paints everything, including the rounded, translucent board.
    window.transparent = true;
    window.decorations = true;
    window.shadow = true;
    window.always_on_top = false;
    window.always_on_bottom = false;
    window.visible_on_all_workspaces = false;
    window.content_protected = false;
    window.skip_taskbar = false;
    // Drops onto the home screen must not widen the file scope.
    window.file_drop = false;
    window.zoom_hotkeys = false;
    window.user_agent = std::nullopt;
    return window;
}

platform::UpdaterSettings updater_settings() {
    platform::UpdaterSettings updater;
    updater.endpoints = {std::string("https://") + build_settings::update_host + "/quenda-latest.json"};
    updater.public_key = build_settings::updater_public_key;
    updater.install_mode = "passive";
    return updater;
}

}  // namespace

platform::Result<platform::AppConfig> app_config() {
    auto version = platform::parse_semantic_version(version_text);
    if (!version) return platform::make_error(std::string("the configured version does not parse: ") + version.error());

    platform::AppConfig config;
    config.product_name = product_name;
    config.version = version_text;
    config.identifier = identifier;
    config.windows = {main_window()};
    config.global_bridge_library = true;
    config.content_security_policy = std::nullopt;
    config.bundle_icons = {"icons/32x32.png",      "icons/128x128.png", "icons/128x128@2x.png",
                           "icons/256x256.png",    "icons/256x256@2x.png", "icons/icon.icns",
                           "icons/icon.ico"};
    config.bundle_comment = "A launcher for web sites, each in a small window of its own";
    config.bundle_categories = {"Network", "WebBrowser"};
    config.package.name = product_name;
    config.package.version = std::move(*version);
    config.package.authors = "The Quenda developers";
    config.package.description = "Quenda";
    config.package.package_name = "quenda";
    config.updater = updater_settings();
    return config;
}

}  // namespace quenda
