#pragma once
// The framework services that the core itself provides.

#include "platform/plugin.hpp"

namespace platform::detail {

PluginPtr app_service();
PluginPtr event_service();
PluginPtr path_service();
PluginPtr resources_service();
PluginPtr image_service();
PluginPtr menu_service();
PluginPtr tray_service();  // shares the menu service's menus

}  // namespace platform::detail
