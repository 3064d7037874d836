/*
 * Resolves the application's folders. Resource paths are resolved under its resource directory.
 * The data, config, cache and log folders follow the XDG base directory rules and each ends in the
 * application identifier.
 */
#include "platform/paths.hpp"

#include <cstdlib>

#include "core/app_state.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// An XDG base directory: the variable when it holds an absolute path, else $HOME + fallback.
Result<fs::path> xdg_home(const char* variable, const char* fallback) {
    // A relative value is ignored. For example, XDG_CONFIG_HOME=config falls back to
    // $HOME/.config.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) return fs::path(value);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return make_error(std::string("cannot determine ") + variable + ": HOME is not set");
    return fs::path(home) / fallback;
}

Result<fs::path> under_identifier(const AppHandle& app, const char* variable, const char* fallback) {
    const auto& identifier = app.state().context.config.identifier;
    // Without an identifier the call fails rather than returning the shared base folder itself.
    if (identifier.empty()) return make_error("the application has no identifier");
    auto base = xdg_home(variable, fallback);
    if (!base) return base;
    return *base / identifier;
}

}  // namespace

Result<fs::path> resolve_resource_path(const AppHandle& app, const std::string& relative) {
    fs::path path(relative);
    if (path.empty() || path.is_absolute()) return make_error("not a relative resource path: " + relative);
    // Any ".." component is refused, even one that stays inside, such as "a/../b".
    for (const auto& part : path)
        if (part == "..") return make_error("resource path leaves the resource directory: " + relative);
    return app.state().resource_directory / path;
}

Result<fs::path> app_data_directory(const AppHandle& app) {
    return under_identifier(app, "XDG_DATA_HOME", ".local/share");
}
// Local data and roaming data are the same folder here.
Result<fs::path> app_local_data_directory(const AppHandle& app) { return app_data_directory(app); }
Result<fs::path> app_config_directory(const AppHandle& app) { return under_identifier(app, "XDG_CONFIG_HOME", ".config"); }
Result<fs::path> app_cache_directory(const AppHandle& app) { return under_identifier(app, "XDG_CACHE_HOME", ".cache"); }
Result<fs::path> app_log_directory(const AppHandle& app) {
    // Example: with HOME=/home/u, no XDG_STATE_HOME and identifier "org.ex", the result is
    // /home/u/.local/state/org.ex/logs.
    auto state = under_identifier(app, "XDG_STATE_HOME", ".local/state");
    if (!state) return state;
    return *state / "logs";
}

}  // namespace platform
