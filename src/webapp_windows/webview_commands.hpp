#pragma once
// Commands that drive a web view by its label: navigate, evaluate, current URL; and the dock
// command, which has nothing to do on this system.

#include <string>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace quenda {

// Loads `url` (an absolute URL) in the web view; does not wait for the page.
platform::Status nav_to(const platform::AppHandle& app, const std::string& label, const std::string& url);
// Hands `code` to the web view's page; its result and exceptions are not reported.
platform::Status run_eval(const platform::AppHandle& app, const std::string& label, const std::string& code);
// The address of the document the web view shows, serialised.
platform::Result<std::string> get_current_window_url(const platform::AppHandle& app, const std::string& label);
// Does nothing.
void handle_macos_dock(const platform::AppHandle& app, bool is_hide);

}  // namespace quenda
