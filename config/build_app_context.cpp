// The application context that the program builds on its context thread at start: the
// configuration, the capability grants, the default window icon and the interface's assets.

#include "assets/asset_table.hpp"
#include "config/app_config.hpp"

namespace platform {

Result<AppContext> build_app_context() {
    auto config = quenda::app_config();
    if (!config) return make_error(config.error());

    AppContext context;
    context.config = std::move(*config);
    context.grants = quenda::grant_table();
    context.default_window_icon = quenda::default_window_icon();
    context.assets = quenda::embedded_asset_table();
    context.plugin_page_modules = quenda::plugin_page_modules();
    return context;
}

}  // namespace platform
