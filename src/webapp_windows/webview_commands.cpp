/*
 * Resolves a web view from its label, then acts on it: loads an absolute URL, hands it script, or
 * reads back the page address. Each command runs the shared lookup first, so an unknown label
 * fails before any URL is parsed or any code is sent. The dock command ignores both of its
 * arguments.
 */
#include "webapp_windows/webview_commands.hpp"

#include "platform/url.hpp"
#include "platform/webview.hpp"

namespace quenda {

namespace {

platform::Result<platform::WebviewHandle> lookup(const platform::AppHandle& app, const std::string& label) {
    auto webview = platform::find_webview(app, label);
    if (!webview) return platform::make_error("no web view has the label " + label);
    return *webview;
}

}  // namespace

platform::Status nav_to(const platform::AppHandle& app, const std::string& label, const std::string& url) {
    auto webview = lookup(app, label);
    if (!webview) return platform::make_error(webview.error());
    auto parsed = platform::Url::parse(url);
    // The error keeps the given text and the parser's own reason side by side.
    if (!parsed) return platform::make_error("not an absolute URL: " + url + " (" + parsed.error() + ")");
    return platform::navigate_webview(*webview, *parsed);
}

platform::Status run_eval(const platform::AppHandle& app, const std::string& label, const std::string& code) {
    auto webview = lookup(app, label);
    if (!webview) return platform::make_error(webview.error());
    return platform::eval_in_webview(*webview, code);
}

platform::Result<std::string> get_current_window_url(const platform::AppHandle& app, const std::string& label) {
    auto webview = lookup(app, label);
    if (!webview) return platform::make_error(webview.error());
    auto url = platform::webview_url(*webview);
    if (!url) return url;
    // Reported in the standard serialised form ("https://example.com" -> "https://example.com/").
    if (auto parsed = platform::Url::parse(*url)) return parsed->href();
    // An address that does not parse comes back as the web view reported it, not as an error.
    return url;
}

void handle_macos_dock(const platform::AppHandle&, bool) {}

}  // namespace quenda
