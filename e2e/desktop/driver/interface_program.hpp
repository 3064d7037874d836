#pragma once
// The program as a user meets it, for desktop tests of the interface's services: window "main"
// shows the interface (the home screen starts its services there), and webapp windows open from
// it with their toolbar pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "desktop_session.hpp"
#include "session_checks.hpp"
#include "x11_probe.hpp"

namespace e2e {

// `servers`: the origin of the interface's API, download and image servers on 127.0.0.1
// (image_server.hpp).
inline DesktopSession::Options interface_program(const std::string& servers, std::map<std::string, std::string> env = {},
                                                 std::filesystem::path program = E2E_HOST) {
    env["QUENDA_E2E_MAIN"] = "interface";
    env["QUENDA_E2E_SERVER_ORIGIN"] = servers;
    return DesktopSession::Options{std::move(program), {}, std::move(env)};
}

// A webapp window as the launcher opens it: `url` in a window of `width` x `height` at (x, y),
// titled `title`, labelled "qd-search-<label>"; its toolbar page has loaded when this returns.
inline ::testing::AssertionResult open_webapp(DesktopSession& session, const std::string& label, const std::string& title,
                                              const std::string& url, int x, int y, int width, int height) {
    Json record = {{"label", label},   {"title", title},    {"url", url},          {"icon", ""},
                   {"width", width},   {"height", height},  {"x", x},              {"y", y},
                   {"is_top", false},  {"opacity", 100},    {"useragent", ""},     {"account_multi_label", ""}};
    auto opened = session.run("main", invoke_script("init_remote_webview",
                                                    {{"webview", record}, {"group", "search"}, {"enableAccountMulti", false}}));
    if (!opened.ok) return ::testing::AssertionFailure() << "init_remote_webview: " << opened.error;
    const std::string toolbar = "qd-search-" + label + "_toolbar";
    if (!session.wait_until(toolbar, "return document.readyState === 'complete' && !!document.querySelector('[data-screen]');"))
        return ::testing::AssertionFailure() << "the toolbar page of " << label << " did not load";
    return ::testing::AssertionSuccess();
}

// Whether the X server shows the window with this title (mapped) as `shown` says, waiting for it
// to become so.
inline bool shown_becomes(const DesktopSession& session, const std::string& title, bool shown,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    for (int attempt = 0; attempt < timeout.count() / 100; ++attempt) {
        auto facts = find_window(session.display(), title);
        if (facts && facts->mapped == shown) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace e2e
