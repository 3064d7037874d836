// The main page's window services in the real program under Xvfb: the global shortcuts pressed
// with xdotool hide and show the windows, windows parked at a screen edge slide out and come
// back at that edge (with openbox giving the focus), and the tray's Center Show brings window
// "main" back.

#include <gtest/gtest.h>

#include "image_server.hpp"
#include "interface_program.hpp"
#include "local_site.hpp"
#include "user_actions.hpp"
#include "window_manager.hpp"

namespace e2e {
namespace {

class WindowServices : public ::testing::Test {
protected:
    void SetUp() override {
        site.page("/app", "<!doctype html><title>Site</title><body style='background:#fff'>a site</body>");
        ASSERT_TRUE(session_ready(session));
        // The home screen has registered its shortcuts once Alt+F is held.
        ASSERT_TRUE(session.wait_until("main", "return await window.__QUENDA__.invoke('global-shortcut:is_registered', { shortcut: 'Alt+F' });"))
            << session.error_output();
    }
    void TearDown() override { keep_test_picture(session, "services"); }

    void press(const std::string& keys) { session.run_on_display("xdotool key " + keys); }
    Json page(const std::string& webview, const std::string& script) { return page_value(session, webview, script); }
    std::optional<WindowFacts> facts(const std::string& title) { return find_window(session.display(), title); }

    LocalSite site;
    ImageServer servers;
    // Drawn directly: under Xvfb a window shown again stays black while WebKit composites with
    // software GL, and these tests keep pictures of windows hidden and shown.
    DesktopSession session{interface_program(servers.origin(), {drawn_directly()})};
};

TEST_F(WindowServices, TheBossKeyHidesEveryWindowAndItsNextPressBringsThemBack) {
    // The developer-tools shortcut went when the interface registered its own.
    EXPECT_EQ(page("main", invoke_script("global-shortcut:is_registered", {{"shortcut", "Control+Shift+I"}})), false);
    ASSERT_TRUE(open_webapp(session, "boss", "Boss Site", site.url("/app"), 500, 100, 360, 500));
    ASSERT_TRUE(shown_becomes(session, "Boss Site", true));

    press("alt+f");
    EXPECT_TRUE(shown_becomes(session, "Quenda", false));
    EXPECT_TRUE(shown_becomes(session, "Boss Site", false));
    press("alt+f");
    EXPECT_TRUE(shown_becomes(session, "Quenda", true));
    EXPECT_TRUE(shown_becomes(session, "Boss Site", true));

    // The main-window toggle acts on window "main" alone.
    press("alt+h");
    EXPECT_TRUE(shown_becomes(session, "Quenda", false));
    EXPECT_TRUE(shown_becomes(session, "Boss Site", true));
    press("alt+h");
    EXPECT_TRUE(shown_becomes(session, "Quenda", true));
    EXPECT_TRUE(session.wait_until("main", invoke_script("window:is_focused", {{"label", "main"}})));
}

TEST_F(WindowServices, TheTraysCenterShowBringsBackAHiddenMainWindowInTheMiddle) {
    const Json main = {{"label", "main"}};
    ASSERT_TRUE(session.wait_until("main", "return (await window.__QUENDA__.invoke('e2e-tray:tray_items', { tray: 'main' })).length === 5;"));
    Json items = page("main", invoke_script("e2e-tray:tray_items", {{"tray", "main"}}));
    std::vector<std::string> texts;
    for (const auto& item : items) texts.push_back(item.value("separator", false) ? "---" : item.value("text", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"Center Show", "About", "---", "Restart", "Exit"}));

    // A reload of the main page (a reset of the board does one) gives the tray a fresh menu, so
    // its items act on the page that lives now.
    page("main", "setTimeout(() => location.reload(), 0); return null;");
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(session.wait_until("main", "return document.readyState === 'complete' && !!document.querySelector('[data-screen]');"));
    std::this_thread::sleep_for(1s);

    page("main", invoke_script("window:hide", main));
    ASSERT_TRUE(shown_becomes(session, "Quenda", false));
    page("main", invoke_script("e2e-tray:tray_pick", {{"tray", "main"}, {"text", "Center Show"}}));
    ASSERT_TRUE(shown_becomes(session, "Quenda", true));
    // Centred on the 1280 x 900 screen.
    EXPECT_TRUE(session.wait_until("main", "const p = await window.__QUENDA__.invoke('window:outer_position', { label: 'main' });"
                                           "return p.x === 327 && p.y === 90;"));

    // The menu as a click on the icon shows it, for the screenshot.
    session.run_on_display("xdotool mousemove 700 400");
    page("main", invoke_script("e2e-tray:tray_popup", {{"tray", "main"}}));
}

// With a window manager, which gives the focus from one window to another.
class EdgeHiding : public WindowServices {
protected:
    void SetUp() override {
        WindowServices::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(start_openbox(session)) << "openbox did not start (scripts/install-deps.sh --desktop installs it)";
        page("main", "localStorage.setItem('windowEdgeHideSingle', 'true'); return null;");
        // A webapp window of 360 x 500, opened away from the edges and then moved to the left
        // edge, at (0, 200).
        ASSERT_TRUE(open_webapp(session, "edge", "Edge Site", site.url("/app"), 400, 200, 360, 500));
        ASSERT_TRUE(session.wait_until(toolbar, "const s = JSON.parse(sessionStorage.getItem('qd-slide-store-qd-search-edge') || '{}');"
                                                "return s.isLeft === false && s.x === 400;"))
            << "the webapp window was not found away from the edges";
        session.run_on_display("xdotool search --onlyvisible --name '^Edge Site$' windowmove 0 200");
        ASSERT_TRUE(session.wait_until(toolbar, "const s = JSON.parse(sessionStorage.getItem('qd-slide-store-qd-search-edge') || '{}');"
                                                "return s.isLeft === true;"))
            << "the webapp window was not docked at the left edge; its record: "
            << page(toolbar, "return sessionStorage.getItem('qd-slide-store-qd-search-edge');") << "; the window: "
            << session.run_on_display("xdotool search --name '^Edge Site$' getwindowgeometry");
    }

    // The user clicks on window "main" (beside the webapp window, which it is under), which
    // takes the focus.
    void focus_main() { session.run_on_display("xdotool mousemove 500 100 click 1"); }
    // The cursor comes to rest at the screen's left edge at this height, pushed there as a hand
    // pushes a mouse: a device's moves, which the X server reports as raw motion.
    void rest_at_left_edge(int y) {
        session.run_on_display("xdotool mousemove 200 " + std::to_string(y));
        session.run_on_display("xdotool mousemove_relative --sync -- -400 0");
    }
    bool slid_out() {
        // Within the focus poll (2 s) and the slide-out's wait (1 s), and a page's slowed timers.
        if (!shown_becomes(session, "Edge Site", false, 15s)) return false;
        // Hidden where the slide left it, beyond the left edge.
        auto edge = facts("Edge Site");
        return edge && edge->x < 0;
    }
    bool back_at_the_edge() {
        if (!shown_becomes(session, "Edge Site", true, 10s)) return false;
        for (int attempt = 0; attempt < 30; ++attempt) {
            auto edge = facts("Edge Site");
            if (edge && edge->x == 0 && edge->y == 200) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Window "main" opens at the top-left corner under openbox, 626 x 720, so it is docked at the
    // left edge; the webapp window took the focus from it when it opened, and it slid out.
    bool main_slid_out() {
        return session.wait_until("main", "const s = JSON.parse(sessionStorage.getItem('qd-slide-store-main') || '{}');"
                                          "return s.isLeft === true && s.y === 0 && s.sliding === true;", 15s) &&
               shown_becomes(session, "Quenda", false, 10s);
    }

    // Edge hiding switched off as the user does it: the switch on the settings sheet's general
    // tab.
    void switch_edge_hiding_off() {
        const std::string general = ".settings-sheet .ant-tabs-tab[data-node-key=\"general\"]";
        const std::string edge_switch = "[data-testid=\"edge-hide\"]";
        ASSERT_TRUE(click_element(session, ".settings-entry"));
        ASSERT_TRUE(click_element(session, general));
        ASSERT_TRUE(session.wait_until("main", "return document.querySelector(" + Json(edge_switch).dump() +
                                                   ")?.getAttribute('aria-checked') === 'true';"));
        ASSERT_TRUE(click_element(session, edge_switch));
        ASSERT_TRUE(session.wait_until("main", "return localStorage.getItem('windowEdgeHideSingle') === 'false';"));
    }

    const std::string toolbar = "qd-search-edge_toolbar";
};

TEST_F(EdgeHiding, AWindowAtTheEdgeSlidesOutWhenItLosesTheFocusAndComesBackWhenTheCursorRestsThere) {
    focus_main();
    ASSERT_TRUE(slid_out()) << "the webapp window did not slide out";
    // A cursor resting at the edge above the window brings nothing back.
    rest_at_left_edge(150);
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(facts("Edge Site")->mapped);
    rest_at_left_edge(400);
    EXPECT_TRUE(back_at_the_edge());
    EXPECT_TRUE(session.wait_until(toolbar, invoke_script("window:is_focused", {{"label", "qd-search-edge"}})));
}

TEST_F(EdgeHiding, AWindowWhoseSiteHasTheFocusStaysAtTheEdge) {
    // A click into the site: the focus is in the window's content web view, so the toolbar page,
    // which watches the focus, has none in its own document.
    session.run_on_display("xdotool mousemove 180 450 click 1");
    ASSERT_TRUE(session.wait_until(toolbar, "return !document.hasFocus() && "
                                            "await window.__QUENDA__.invoke('window:is_focused', { label: 'qd-search-edge' });"))
        << "the site view did not take the focus";
    // Two focus polls and the slide-out's wait, and more.
    std::this_thread::sleep_for(6s);
    auto edge = facts("Edge Site");
    ASSERT_TRUE(edge);
    EXPECT_TRUE(edge->mapped);
    EXPECT_EQ(edge->x, 0);
    // Once another window has the focus, it slides out.
    focus_main();
    EXPECT_TRUE(slid_out());
}

TEST_F(EdgeHiding, AWindowTheBossKeyHidOrShowedIsLeftToTheUser) {
    // Docked and hidden by the boss key: not slid out, and the edge does not bring it back.
    press("alt+f");
    ASSERT_TRUE(shown_becomes(session, "Edge Site", false));
    rest_at_left_edge(400);
    std::this_thread::sleep_for(3500ms);
    EXPECT_FALSE(facts("Edge Site")->mapped);
    press("alt+f");
    ASSERT_TRUE(shown_becomes(session, "Edge Site", true));
    // Where it was: never slid out, and not placed anew by the window manager either.
    EXPECT_TRUE(back_at_the_edge());

    // Slid out, then hidden by the boss key: still the user's until the boss key shows it.
    focus_main();
    ASSERT_TRUE(slid_out());
    press("alt+f");
    ASSERT_TRUE(shown_becomes(session, "Quenda", false));
    rest_at_left_edge(400);
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(facts("Edge Site")->mapped);
    press("alt+f");
    ASSERT_TRUE(shown_becomes(session, "Quenda", true));
    // Shown where the slide left it, out of sight; the edge brings it into view.
    rest_at_left_edge(450);
    EXPECT_TRUE(back_at_the_edge());
}

TEST_F(EdgeHiding, AWindowSlidOutThenHiddenComesBackOnTheScreenWhenShownWithEdgeHidingOff) {
    // Window "main" comes back for the settings sheet: the cursor rests at the edge above the
    // webapp window.
    ASSERT_TRUE(main_slid_out());
    rest_at_left_edge(100);
    ASSERT_TRUE(shown_becomes(session, "Quenda", true, 10s));
    focus_main();
    ASSERT_TRUE(slid_out()) << "the webapp window did not slide out";
    // The webapp toggle hides it (it is out of sight already), edge hiding goes off, and the
    // toggle shows it again: no edge brings a window back now, so it must come back by itself.
    press("alt+w");
    ASSERT_TRUE(session.wait_until("main", "return (localStorage.getItem('qd-user-hidden') || '').includes('qd-search-edge');"));
    switch_edge_hiding_off();
    if (HasFatalFailure()) return;
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(facts("Edge Site")->mapped) << "a window the user hid stays hidden";
    press("alt+w");
    EXPECT_TRUE(back_at_the_edge()) << "shown at x " << facts("Edge Site")->x;
    // Back in the user's hands, not only where the window manager happened to map it: the edge
    // hider counts it as slid out no more (a window it counts as out keeps no position the user
    // gives it).
    EXPECT_TRUE(session.wait_until(toolbar, "const s = JSON.parse(sessionStorage.getItem('qd-slide-store-qd-search-edge') || '{}');"
                                            "return s.sliding === false;"));
}

TEST_F(EdgeHiding, TheMainWindowSlidOutAtTheLeftEdgeComesBackWhenThePointerIsPutThereWithoutRawMotion) {
    ASSERT_TRUE(main_slid_out()) << "window main did not slide out";
    ASSERT_LT(facts("Quenda")->x, 0);

    // xdotool's "mousemove" warps the pointer to the edge, at the height of window "main" above
    // the webapp window, as a program that places the pointer does: the X server makes no raw
    // motion for a warp.
    session.run_on_display("xdotool mousemove 300 100");
    session.run_on_display("xdotool mousemove 0 100");
    ASSERT_TRUE(shown_becomes(session, "Quenda", true, 10s)) << "window main did not come back";
    EXPECT_TRUE(session.wait_until("main", "const p = await window.__QUENDA__.invoke('window:outer_position', { label: 'main' });"
                                           "return p.x === 0 && p.y === 0;"));
}

}  // namespace
}  // namespace e2e
