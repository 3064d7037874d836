// The OS-information plug-in is registered so that its place in the plug-in order is real, but
// no page is granted any of its operations (pages ask the native host's get_os_type instead):
// every call is refused by the grant check before it gets here, and it serves none itself.

#include "plugins/plugins.hpp"

namespace plugins {

namespace {

class OsPlugin : public platform::Plugin {
public:
    std::string name() const override { return "os"; }
};

}  // namespace

platform::PluginPtr os_plugin() { return std::make_shared<OsPlugin>(); }

}  // namespace plugins
