#pragma once
// Webapp windows: the window with its content and toolbar web views, and the layout that keeps
// them fitted when the window is resized.

#include <string>

#include "lib/webview_record.hpp"
#include "platform/app.hpp"
#include "platform/result.hpp"

namespace quenda {

// Creates the webapp window described by `webview` in group `group`. The error names the step
// that failed; nothing is created after it.
platform::Status init_remote_webview(const platform::AppHandle& app, const Webview& webview, const std::string& group,
                                     bool enable_account_multi);

}  // namespace quenda
