#include "devtools/devtools_shortcut.hpp"

#include "devtools/devtools.hpp"
#include "base/diagnostics.hpp"
#include "platform/plugin.hpp"
#include "plugins/plugins.hpp"

namespace quenda {

void register_devtools_shortcut(const platform::AppHandle& app) {
    auto plugin = plugins::register_global_shortcut({"Control+Shift+I"}, on_devtools_shortcut);
    // A plug-in that fails to build is never added, so no shortcut works for this run.
    if (!plugin) {
        print_error_line("could not build the global-shortcut plug-in: " + plugin.error());
        return;
    }
    if (auto added = platform::register_plugin(app, *plugin); !added)
        print_error_line("could not add the global-shortcut plug-in: " + added.error());
}

void on_devtools_shortcut(const platform::AppHandle& app, const platform::Shortcut& shortcut,
                          const platform::ShortcutEvent& event) {
    if (event.state != platform::ShortcutState::pressed) return;
    const bool key_i = shortcut.key == "KeyI";
    if (!key_i) return;
    // Alt and Super held together block the toggle, even when Control and Shift are held as well.
    if (shortcut.has(platform::modifier_alt) && shortcut.has(platform::modifier_super)) return;
    if (shortcut.has(platform::modifier_control) && shortcut.has(platform::modifier_shift)) toggle_main_devtools(app);
}

}  // namespace quenda
