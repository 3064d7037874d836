#pragma once
// Web views, found by their own label. Threading as for windows (platform/window.hpp).

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app.hpp"
#include "platform/geometry.hpp"
#include "platform/result.hpp"
#include "platform/url.hpp"
#include "platform/window.hpp"

namespace platform {

// What a web view shows: a page of the application's own origin (a path such as "/#/toolbar"),
// or an external address.
struct AppPage { std::string path; };
using WebviewAddress = std::variant<AppPage, Url>;

// The settings of a web view added to a window. Every setting not given keeps the default.
struct ChildWebviewOptions {
    std::string label;
    WebviewAddress address = AppPage{"index.html"};
    std::optional<std::string> user_agent;            // given: used unchanged, also when empty
    std::filesystem::path data_directory;             // empty: the platform's default location
    std::vector<std::string> initialization_scripts;  // run at the start of every document
    bool transparent = false;
    bool clipboard = false;
    bool zoom_hotkeys = false;
    bool drag_drop = true;
    bool auto_resize = false;
    LogicalPosition position;
    LogicalSize size;
};

struct WebviewHandle {
    AppHandle app;
    std::string label;
};

// The web view with this label, or none. A window's label names its window-filling web view
// (window "main"); the child web views of a webapp window have labels of their own.
std::optional<WebviewHandle> find_webview(const AppHandle& app, const std::string& label);

// Adds a web view to the window; returns when it exists (waits for the event loop).
Result<WebviewHandle> add_child_webview(const WindowHandle& window, const ChildWebviewOptions& options);

Status set_webview_size(const WebviewHandle& webview, LogicalSize size);
// The address of the document now shown (a query).
Result<std::string> webview_url(const WebviewHandle& webview);
// Requests a navigation; does not wait for the page to load.
Status navigate_webview(const WebviewHandle& webview, const Url& url);
// Hands a script to the page; its result and exceptions are not reported.
Status eval_in_webview(const WebviewHandle& webview, const std::string& script);

Result<bool> query_devtools_open(const WebviewHandle& webview);
Status show_devtools(const WebviewHandle& webview);
Status hide_devtools(const WebviewHandle& webview);

}  // namespace platform
