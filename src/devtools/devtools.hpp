#pragma once
// The developer tools of the main window's web view.

#include "platform/app.hpp"

namespace quenda {

// Closes the developer tools of web view "main" when they are open, opens them otherwise. A
// state query that fails counts as closed; without a web view "main" nothing happens.
void toggle_main_devtools(const platform::AppHandle& app);

}  // namespace quenda
