// System-wide shortcuts in the real program on the desktop backend: the main page registers a
// combination through the command bridge, xdotool presses it on the program's X server, and
// the page's listener gets the press and the release.

#include <gtest/gtest.h>

#include "desktop_session.hpp"
#include "session_checks.hpp"

namespace {

using e2e::Json;
using namespace std::chrono_literals;

class DesktopShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<e2e::DesktopSession>(e2e::DesktopSession::Options{SHORTCUT_E2E_HOST, {}, {}});
        ASSERT_TRUE(e2e::session_ready(*session));
    }

    Json page(const std::string& script) { return e2e::page_value(*session, "main", script); }

    // Registers from the main page, which keeps the reports of `channel` in window.reports[channel].
    e2e::PageResult register_shortcut(const std::string& text, const std::string& channel) {
        const std::string script = "window.reports = window.reports || {};"
                                   "const channel = " + Json(channel).dump() + ";"
                                   "window.reports[channel] = [];"
                                   "await window.__QUENDA__.listen('global-shortcut-' + channel,"
                                   "  (event) => window.reports[channel].push(event.payload));"
                                   "return await window.__QUENDA__.invoke('global-shortcut:register',"
                                   "  { shortcuts: " + Json(text).dump() + ", handler: channel });";
        return session->run("main", script);
    }

    bool wait_reports(const std::string& channel, std::size_t count) {
        return session->wait_until("main", "return (window.reports[" + Json(channel).dump() + "] || []).length >= " +
                                               std::to_string(count) + ";");
    }

    Json reports(const std::string& channel) { return page("return window.reports[" + Json(channel).dump() + "];"); }

    std::unique_ptr<e2e::DesktopSession> session;
};

TEST_F(DesktopShortcuts, APressedCombinationReachesThePageThatRegisteredItUntilItIsUnregistered) {
    auto registered = register_shortcut("Alt+F", "boss");
    ASSERT_TRUE(registered.ok) << registered.error << "\n" << session->error_output();
    EXPECT_EQ(page("return await window.__QUENDA__.invoke('global-shortcut:is_registered', { shortcut: 'alt+f' });"),
              Json(true));

    session->run_on_display("xdotool key alt+f");
    ASSERT_TRUE(wait_reports("boss", 2)) << session->error_output();
    Json got = reports("boss");
    ASSERT_EQ(got.size(), 2u) << got.dump();
    EXPECT_EQ(got[0]["shortcut"], "Alt+F");
    EXPECT_EQ(got[0]["state"], "Pressed");
    EXPECT_EQ(got[1]["state"], "Released");
    EXPECT_EQ(got[0]["id"], got[1]["id"]);

    // Once unregistered, a press reaches the page no more: a second shortcut pressed after it
    // marks the moment by which the first would have arrived.
    EXPECT_TRUE(page("return await window.__QUENDA__.invoke('global-shortcut:unregister', { shortcuts: 'Alt+F' });")
                    .is_null());
    auto marker = register_shortcut("Control+Alt+M", "marker");
    ASSERT_TRUE(marker.ok) << marker.error;
    session->run_on_display("xdotool key alt+f");
    session->run_on_display("xdotool key ctrl+alt+m");
    ASSERT_TRUE(wait_reports("marker", 2));
    EXPECT_EQ(reports("boss").size(), 2u);

    // The same combination held twice by this program is refused with the reason.
    auto twice = register_shortcut("Control+Alt+M", "again");
    EXPECT_FALSE(twice.ok);
    EXPECT_NE(twice.error.find("shortcut `Control+Alt+M` is already registered"), std::string::npos) << twice.error;
}

}  // namespace
