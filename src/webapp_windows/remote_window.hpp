#pragma once
// Webapp windows: a small window per site of the board, with the remote site in its content
// web view and the interface's toolbar page across the top.

#include <string>

#include "webapp_windows/webview_record.hpp"
#include "platform/app.hpp"
#include "platform/result.hpp"
#include "platform/webview.hpp"

namespace quenda {

// Labels: window "qd-<group>-<label>", its content web view "<window>_main", its toolbar web
// view "<window>_toolbar". Nothing is escaped or trimmed.
std::string webapp_window_label(const std::string& group, const std::string& label);
std::string content_webview_label(const std::string& window_label);
std::string toolbar_webview_label(const std::string& window_label);

// The settings of the two web views of a webapp window.
platform::ChildWebviewOptions content_webview_options(const std::string& window_label, const Webview& webview,
                                                      platform::Url url, std::filesystem::path data_directory);
platform::ChildWebviewOptions toolbar_webview_options(const std::string& window_label, const Webview& webview);

// Creates the webapp window described by `webview` in group `group`, with a browsing data
// directory of its account when `enable_account_multi` is on. The error names the step that
// failed; nothing is done after it, and what was made before it stays (a window whose URL did
// not parse stays open, empty).
platform::Status init_remote_webview(const platform::AppHandle& app, const Webview& webview, const std::string& group,
                                     bool enable_account_multi);

}  // namespace quenda
