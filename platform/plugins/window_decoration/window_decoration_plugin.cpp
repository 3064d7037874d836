// The window-decoration plug-in. Its one operation asks the system to show the snap-layout
// overlay over a window's maximise control; Linux desktops have no such overlay, so the call
// succeeds and does nothing.

#include "plugins/plugins.hpp"

namespace plugins {

namespace {

class WindowDecorationPlugin : public platform::Plugin {
public:
    std::string name() const override { return "window-decoration"; }

    bool handle_call(const std::string& operation, platform::Call& call) override {
        if (operation != "show_snap_overlay") return false;
        platform::resolve_call(std::move(call), nullptr);
        return true;
    }
};

}  // namespace

platform::PluginPtr window_decoration_plugin() { return std::make_shared<WindowDecorationPlugin>(); }

}  // namespace plugins
