/*
 * Opens one webapp window. It checks the shipped page script, accepts only an http or https URL,
 * and can prepare a data directory for the account. It then builds an undecorated window with two
 * child web views: the toolbar page across the top and the remote site below it. A watcher of
 * window events holds both web views and the scale factor, so it can resize them whenever the
 * window changes size. Each step returns a step-named error as soon as it fails, and whatever
 * earlier steps made stays in place.
 */
#include "webapp_windows/remote_window.hpp"

#include <fstream>
#include <iterator>

#include "platform/paths.hpp"
#include "platform/utf8.hpp"
#include "platform/window.hpp"
#include "webapp_windows/account_directory.hpp"
#include "webapp_windows/opacity_init_script.hpp"
#include "webapp_windows/remote_window_layout.hpp"

namespace quenda {

namespace fs = std::filesystem;
using platform::make_error;

namespace {

constexpr const char* page_script_resource = "assets/quenda-script.min.js";

// The program ships the page script beside itself; a webapp window is not opened without it.
platform::Status check_page_script(const platform::AppHandle& app) {
    // A failed lookup passes its own message through unchanged.
    auto path = platform::resolve_resource_path(app, page_script_resource);
    if (!path) return make_error(path.error());
    std::string text;
    try {
        std::ifstream file(*path, std::ios::binary);
        if (!file) return make_error("cannot read " + path->string());
        // The whole file is read only to check that it is UTF-8 text; its contents are not kept.
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) return make_error("cannot read " + path->string());
    } catch (const std::exception& error) {  // a read error (a directory, for one) throws
        return make_error("cannot read " + path->string() + ": " + error.what());
    }
    if (!platform::is_valid_utf8(text)) return make_error(path->string() + " is not UTF-8 text");
    return platform::Status::success();
}

// Every error of init_remote_webview reads "<step>: <cause>".
platform::Status failed(const std::string& step, const std::string& error) { return make_error(step + ": " + error); }

}  // namespace

// For group "work" and label "mail" the three labels are "qd-work-mail", "qd-work-mail_main" and
// "qd-work-mail_toolbar".
std::string webapp_window_label(const std::string& group, const std::string& label) { return "qd-" + group + "-" + label; }
std::string content_webview_label(const std::string& window_label) { return window_label + "_main"; }
std::string toolbar_webview_label(const std::string& window_label) { return window_label + "_toolbar"; }

platform::ChildWebviewOptions content_webview_options(const std::string& window_label, const Webview& webview,
                                                      platform::Url url, fs::path data_directory) {
    platform::ChildWebviewOptions options;
    options.label = content_webview_label(window_label);
    options.address = std::move(url);
    options.user_agent = webview.useragent;
    options.data_directory = std::move(data_directory);
    // Only the content view gets the dimming script and the account's data directory; an empty
    // path leaves the platform's default location.
    options.initialization_scripts = {std::string(opacity_init_script)};
    options.transparent = true;
    options.clipboard = true;
    options.zoom_hotkeys = true;
    options.drag_drop = true;
    options.auto_resize = false;
    // With toolbar height h and a 400 by 600 webview, the content view sits at (0, h) and is 400
    // wide and 600 - h tall, directly under the toolbar.
    options.position = {0, toolbar_height};
    options.size = {static_cast<double>(webview.width), static_cast<double>(webview.height) - toolbar_height};
    return options;
}

platform::ChildWebviewOptions toolbar_webview_options(const std::string& window_label, const Webview& webview) {
    platform::ChildWebviewOptions options;
    options.label = toolbar_webview_label(window_label);
    // The toolbar is an interface page rather than the remote site, so it gets no data directory,
    // no zoom hotkeys and no clipboard access.
    options.address = platform::AppPage{"/#/toolbar"};
    options.user_agent = webview.useragent;
    options.transparent = true;
    options.clipboard = false;
    options.zoom_hotkeys = false;
    options.drag_drop = true;
    options.auto_resize = false;
    options.position = {0, 0};
    options.size = {static_cast<double>(webview.width), toolbar_height};
    return options;
}

platform::Status init_remote_webview(const platform::AppHandle& app, const Webview& webview, const std::string& group,
                                     bool enable_account_multi) {
    // The script check comes first, so a missing file or one that is not UTF-8 stops the call
    // before any directory or window exists.
    if (auto script = check_page_script(app); !script) return failed("checking the page script", script.error());

    // Only a site reaches a web view, and a link that cannot be one is refused before anything
    // is made: no directory, no window left behind without a page.
    auto url = platform::Url::parse(webview.url);
    if (!url) return failed("parsing the URL \"" + webview.url + "\"", url.error());
    // The scheme is tested separately after parsing, so a well-formed file: or data: link is still
    // refused.
    if (url->scheme() != "http" && url->scheme() != "https")
        return failed("checking the URL \"" + webview.url + "\"", "only http and https addresses open in a webapp window");

    const std::string window_label = webapp_window_label(group, webview.label);

    fs::path data_directory;  // empty: the platform's default location
    if (enable_account_multi) {
        auto directory = prepare_account_directory(app, webview.account_multi_label, webview.label);
        if (!directory) return failed("preparing the browsing data directory", directory.error());
        data_directory = std::move(*directory);
    }

    platform::WindowOptions window_options;
    window_options.label = window_label;
    // The inner size is the webview's full size; the toolbar and content views split it from top
    // to bottom.
    window_options.inner_size = {static_cast<double>(webview.width), static_cast<double>(webview.height)};
    auto window = platform::build_window(app, window_options);
    if (!window) return failed("creating the window", window.error());

    // A position of (0, 0) leaves the window wherever the platform places it; any other value
    // moves it there.
    if (webview.x != 0 || webview.y != 0) {
        if (auto moved = platform::set_window_position(*window, {static_cast<double>(webview.x), static_cast<double>(webview.y)});
            !moved)
            return failed("moving the window", moved.error());
    }
    if (auto titled = platform::set_window_title(*window, webview.title); !titled)
        return failed("setting the window title", titled.error());
    // The toolbar page draws the window controls and the drag strip.
    if (auto undecorated = platform::set_window_decorations(*window, false); !undecorated)
        return failed("turning off the window decorations", undecorated.error());

    // The content view is added before the toolbar; if the toolbar then fails, the window keeps
    // only the content view.
    auto content = platform::add_child_webview(
        *window, content_webview_options(window_label, webview, std::move(*url), std::move(data_directory)));
    if (!content) return failed("adding the content web view", content.error());
    auto toolbar = platform::add_child_webview(*window, toolbar_webview_options(window_label, webview));
    if (!toolbar) return failed("adding the toolbar web view", toolbar.error());

    // Read once here and stored in the layout; layout_remote_window divides the size of every
    // resize by this value.
    auto scale_factor = platform::window_scale_factor(*window);
    if (!scale_factor) return failed("reading the scale factor", scale_factor.error());

    // The watcher's lambda holds its own copy of the layout, so the layout outlives this
    // function's locals.
    RemoteWindowLayout layout{*toolbar, *content, *scale_factor};
    if (auto watched = platform::watch_window_events(
            *window, [layout](const platform::WindowEvent& event) { layout_remote_window(layout, event); });
        !watched)
        return failed("installing the window layout", watched.error());
    return platform::Status::success();
}

}  // namespace quenda
