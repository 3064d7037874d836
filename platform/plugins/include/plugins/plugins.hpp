#pragma once
// The plug-ins of the platform, one factory each. The application registers the ones it wants,
// in its own order.

#include <functional>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/global_shortcut.hpp"
#include "platform/plugin.hpp"
#include "platform/result.hpp"

namespace plugins {

// Called in the running instance for every second start of the program, on the event-loop
// thread: the second start's arguments (program path first) and working directory.
using SecondInstanceCallback =
    std::function<void(const platform::AppHandle& app, std::vector<std::string> args, std::string cwd)>;

enum class AutostartLauncher { first_choice };

platform::PluginPtr notification_plugin();
platform::PluginPtr single_instance_plugin(SecondInstanceCallback on_second_instance);
platform::PluginPtr http_plugin();
platform::PluginPtr autostart_plugin(AutostartLauncher launcher, std::vector<std::string> extra_args);
platform::PluginPtr clipboard_plugin();
platform::PluginPtr process_plugin();
platform::PluginPtr updater_plugin();
platform::PluginPtr os_plugin();
platform::PluginPtr dialog_plugin();
platform::PluginPtr fs_plugin();
platform::PluginPtr shell_plugin();
platform::PluginPtr store_plugin();
platform::PluginPtr window_decoration_plugin();

// Builds the global-shortcut plug-in with a start-up list of shortcut texts, registered with
// the system when the plug-in is set up, and its plug-in-wide handler.
platform::Result<platform::PluginPtr> register_global_shortcut(const std::vector<std::string>& shortcuts,
                                                               platform::ShortcutHandler handler);

}  // namespace plugins
