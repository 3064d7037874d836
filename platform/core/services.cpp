/*
 * Lists the plug-ins that the core supplies itself, as a vector built anew on each call.
 */
#include "core/services.hpp"

#include "builtin_plugins/services_list.hpp"

namespace platform::detail {

std::vector<PluginPtr> framework_services() {
    return {app_service(),       event_service(),  path_service(),
            resources_service(), window_service(), webview_service(),
            image_service(),     menu_service(),   tray_service()};
}

}  // namespace platform::detail
