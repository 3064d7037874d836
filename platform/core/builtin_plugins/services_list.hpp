#pragma once
// The framework services that the core itself provides.

#include "platform/plugin.hpp"
#include "platform/window.hpp"

namespace platform::detail {

PluginPtr app_service();
PluginPtr event_service();
PluginPtr path_service();
PluginPtr resources_service();
PluginPtr window_service();
PluginPtr webview_service();
PluginPtr image_service();
PluginPtr menu_service();
PluginPtr tray_service();  // shares the menu service's menus

struct AppState;
// Tells the pages of one window event (window_service_events.cpp); on the event-loop thread.
void announce_window_event(AppState& app, const std::string& window_label, const WindowEvent& event);

}  // namespace platform::detail
