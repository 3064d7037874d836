#pragma once
// The framework's own services that pages call through the bridge like plug-ins (window,
// web view, event, app, path, menu, tray, image, resources).

#include <vector>

#include "platform/plugin.hpp"

namespace platform::detail {

std::vector<PluginPtr> framework_services();

}  // namespace platform::detail
