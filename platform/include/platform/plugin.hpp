#pragma once
// Plug-ins: named parts of the platform that pages call through the command bridge
// ("<plug-in>:<operation>", subject to the capability grants) and that may act when the
// application is built.

#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/call.hpp"
#include "platform/result.hpp"

namespace platform {

class AppBuilder;

class Plugin {
public:
    virtual ~Plugin() = default;

    // The name that calls and grants use ("store", "fs", "global-shortcut", ...).
    virtual std::string name() const = 0;

    // Sets the plug-in up: when the application is built (in registration order), or at once
    // when the plug-in is added to a running application. A failure here ends the start.
    virtual Status initialize(const AppHandle& app) { return Status::success(); }

    // Serves one call of `operation` that the grants admitted (a plug-in with command scopes
    // reads them from the application's grant table). Returns false when the plug-in has no such operation;
    // the call is then rejected as not found.
    virtual bool handle_call(const std::string& operation, Call& call) { return false; }

    // Scripts that every web view runs at the start of every document (own pages and remote
    // pages alike).
    virtual std::vector<std::string> page_scripts() const { return {}; }
};

using PluginPtr = std::shared_ptr<Plugin>;

// Adds a plug-in to the application being built; plug-ins are kept and initialised in the
// order of registration.
void register_plugin(AppBuilder& builder, PluginPtr plugin);
// Adds a plug-in to the running application and initialises it at once.
Status register_plugin(const AppHandle& app, PluginPtr plugin);

// The names of the plug-ins of the application, in registration order.
std::vector<std::string> plugin_names(const AppHandle& app);
// The plug-in with this name, or null.
PluginPtr find_plugin(const AppHandle& app, const std::string& name);

}  // namespace platform
