#pragma once
// The system-wide shortcut "Control+Shift+I" that opens and closes the developer tools of the
// main window, through the global-shortcut plug-in. The interface later registers its own
// shortcuts through the same plug-in; their events reach on_devtools_shortcut too.

#include "platform/app.hpp"
#include "platform/global_shortcut.hpp"

namespace quenda {

// Adds the global-shortcut plug-in, holding "Control+Shift+I" with on_devtools_shortcut as its
// plug-in-wide handler, to the running application.
void register_devtools_shortcut(const platform::AppHandle& app);

// Toggles the developer tools on the press of any shortcut whose modifiers include Control and
// Shift and whose key is I, unless its modifiers also include both Alt and Super. Releases and
// every other shortcut are ignored.
void on_devtools_shortcut(const platform::AppHandle& app, const platform::Shortcut& shortcut,
                          const platform::ShortcutEvent& event);

}  // namespace quenda
