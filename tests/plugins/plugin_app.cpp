/*
 * Builds the test environment for the plug-in tests: fresh XDG homes under a temporary folder, and
 * a headless app started with the HTTP, file-system and store plug-ins.
 */
#include "plugin_app.hpp"

#include "config/app_config.hpp"
#include "plugins/plugins.hpp"

namespace plugin_tests {

TemporaryHomes::TemporaryHomes() {
    for (const std::string variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        // substr(4) strips "XDG_", so "XDG_DATA_HOME" becomes the folder root()/DATA_HOME that the
        // tests refer to.
        fs::path home = root() / variable.substr(4);  // DATA_HOME, CONFIG_HOME, ...
        fs::create_directories(home);
        environment_.set(variable, home.string());
    }
}

fs::path TemporaryHomes::data_directory() const { return root() / "DATA_HOME" / test_identifier; }

PluginApp::PluginApp(bool real_grants) {
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::http_plugin(), plugins::fs_plugin(), plugins::store_plugin()};
    auto context = platform::headless::test_context();
    // With the default true, the application's own grant table replaces the test context's grants.
    if (real_grants) context.grants = quenda::grant_table();
    start(std::move(options), std::move(context));
}

}  // namespace plugin_tests
