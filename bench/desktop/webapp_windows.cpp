/*
 * Starts the desktop test host with the interface in window "main" and opens webapp windows from
 * that interface for the benchmarks. start_interface_session must succeed first, because
 * open_webapp_windows drives every window through the same session: each opening goes through
 * "main" with the interface's init_remote_webview command. Each wait in this file allows 30
 * seconds for a page's readyState to become complete.
 */
#include "webapp_windows.hpp"

#include <cstdio>

namespace bench {

using e2e::Json;

namespace {

// Every window is 375 x 667, and each one sits 20 pixels right of the one before: index 0 is at x
// 20, index 2 at x 60.
Json webapp(const std::string& label, const std::string& url, int index) {
    return {{"label", label}, {"title", label}, {"url", url}, {"icon", ""}, {"width", 375}, {"height", 667},
            {"x", 20 + 20 * index}, {"y", 20}, {"is_top", false}, {"opacity", 100}, {"useragent", ""},
            {"account_multi_label", ""}};
}

bool page_loaded(e2e::DesktopSession& session, const std::string& webview) {
    return session.wait_until(webview, "return document.readyState === 'complete';", std::chrono::seconds(30));
}

}  // namespace

std::unique_ptr<e2e::DesktopSession> start_interface_session() {
    auto session = std::make_unique<e2e::DesktopSession>(
        e2e::DesktopSession::Options{E2E_HOST, {}, {{"QUENDA_E2E_MAIN", "interface"}}});
    // The checks run in this order and stop at the first failure, so readiness is awaited only
    // when the host started, and the page load only when the host is ready.
    if (!session->started() || !session->wait_ready() || !page_loaded(*session, "main")) {
        std::printf("  the host did not start: %s\n", session->error_output().c_str());
        return nullptr;
    }
    return session;
}

bool open_webapp_windows(e2e::DesktopSession& session, const e2e::LocalSite& site, const std::string& path, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string label = "w" + std::to_string(i);
        Json args{{"webview", webapp(label, site.url(path), i)}, {"group", "bench"}, {"enableAccountMulti", false}};
        auto opened = session.run("main", "return await window.__QUENDA__.invoke('init_remote_webview', " + args.dump() + ");");
        // The toolbar webview is named after the group and label: for example, "w0" gives
        // "qd-bench-w0_toolbar". The loop stops at the first window that fails, and the windows
        // opened before it stay open.
        if (!opened.ok || !page_loaded(session, "qd-bench-" + label + "_toolbar")) {
            std::printf("  webapp window %d did not open: %s\n", i, opened.error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace bench
