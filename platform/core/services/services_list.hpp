#pragma once
// The framework services that the core itself provides.

#include "platform/plugin.hpp"

namespace platform::detail {

PluginPtr app_service();
PluginPtr event_service();
PluginPtr path_service();
PluginPtr resources_service();

}  // namespace platform::detail
