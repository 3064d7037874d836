// The window service on real windows: pages hide, show, size and place window "main", hear
// their window's moves, close a webapp window from its toolbar page, and share the store with
// the other own pages; with a window manager running, always-on-top, maximize and minimize.

#include <gtest/gtest.h>

#include "desktop_session.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"
#include "window_manager.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

// The label the webapp opened by open_webapp goes by, and the label of its toolbar web view.
constexpr const char* webapp = "qd-search-win";
constexpr const char* toolbar = "qd-search-win_toolbar";

class WindowServiceTest : public ::testing::Test {
protected:
    // Each test starts its own desktop session on a fresh display, with a local page for the
    // webapp windows to load.
    void SetUp() override {
        site.page("/app", "<!doctype html><title>Win</title><body>webapp page</body>");
        session = std::make_unique<DesktopSession>(DesktopSession::Options{E2E_HOST, {}, {}});
        ASSERT_TRUE(session_ready(*session));
    }

    void TearDown() override {
        // session is still null if SetUp stopped before creating it, and then no picture is taken.
        if (session) screenshot_test(*session, "window", 300ms);
    }

    // A call of the page library in the web view's page; its answer (or rejection).
    PageResult invoke_in(const std::string& webview, const std::string& command, const Json& args) {
        return session->run(webview, invoke_script(command, args));
    }
    Json ask(const std::string& command, const Json& args, const std::string& webview = "main") {
        // An EXPECT rather than an ASSERT, so the test goes on and compares whatever value came
        // back, while the message names the command and arguments that failed.
        auto result = invoke_in(webview, command, args);
        EXPECT_TRUE(result.ok) << command << " " << args.dump() << ": " << result.error;
        return result.value;
    }
    // Asks again and again until the answer is the expected one.
    bool answers(const std::string& command, const Json& args, const Json& expected) {
        // 50 tries, 100 ms apart: about 5 s before giving up. Rejections and wrong answers are
        // both retried.
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto result = invoke_in("main", command, args);
            if (result.ok && result.value == expected) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Polls the X server's view of the window with this title, also for about 5 s. The test gets
    // an empty optional while no such window exists, which lets callers wait for a window to go
    // away.
    bool facts_become(const std::string& title, const std::function<bool(const std::optional<WindowFacts>&)>& test) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (test(find_window(session->display(), title))) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    void open_webapp() {
        // A webapp record of 360 x 500 at (40, 60); the inner position and toolbar width checked
        // later come from these numbers.
        Json record = {{"label", "win"}, {"title", "Win Site"}, {"url", site.url("/app")}, {"icon", ""},
                       {"width", 360},   {"height", 500},       {"x", 40},                 {"y", 60},
                       {"is_top", false}, {"opacity", 100},     {"useragent", ""},         {"account_multi_label", ""}};
        // Opened with label "win" in group "search". The window is then addressed as webapp, and
        // its toolbar page as toolbar.
        auto opened = invoke_in("main", "init_remote_webview", {{"webview", record}, {"group", "search"}, {"enableAccountMulti", false}});
        ASSERT_TRUE(opened.ok) << opened.error;
        ASSERT_TRUE(facts_become("Win Site", [](const auto& facts) { return facts && facts->mapped; }));
        // Scripts are run in the toolbar page later, so its document must have finished loading.
        ASSERT_TRUE(session->wait_until(toolbar, "return document.readyState === 'complete';"));
    }

    LocalSite site;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(WindowServiceTest, MainHidesAndComesBack) {
    // Starts from a mapped window, so the hide that follows is an actual change.
    ASSERT_TRUE(facts_become("Quenda", [](const auto& facts) { return facts && facts->mapped; }));
    // The service answers null when the call succeeds.
    EXPECT_EQ(ask("window:hide", {{"label", "main"}}), nullptr);
    EXPECT_TRUE(facts_become("Quenda", [](const auto& facts) { return facts && !facts->mapped; }));
    EXPECT_EQ(ask("window:is_visible", {{"label", "main"}}), false);
    EXPECT_EQ(ask("window:show", {{"label", "main"}}), nullptr);
    EXPECT_TRUE(facts_become("Quenda", [](const auto& facts) { return facts && facts->mapped; }));
    EXPECT_EQ(ask("window:is_visible", {{"label", "main"}}), true);
}

TEST_F(WindowServiceTest, APageSizesAndPlacesItsWindowAndHearsItMove) {
    // Listeners are registered before the window is resized and moved, so both events are caught.
    ASSERT_TRUE(session->run("main", R"(
        window.__heard = [];
        for (const name of ['window://moved', 'window://resized'])
          await window.__QUENDA__.listen(name, (e) => window.__heard.push([name, e.payload]), { target: 'main' });
        return true;)").ok);
    // At scale factor 1.0 (ScreenPointerAndLookAreTheDisplays checks it), a logical 500 x 400 is
    // 500 x 400 pixels on the X server.
    EXPECT_EQ(ask("window:set_size", {{"label", "main"}, {"value", {{"type", "Logical"}, {"width", 500}, {"height", 400}}}}),
              nullptr);
    EXPECT_TRUE(facts_become("Quenda", [](const auto& f) { return f && f->width == 500 && f->height == 400; }));
    EXPECT_TRUE(answers("window:inner_size", {{"label", "main"}}, {{"width", 500}, {"height", 400}}));

    EXPECT_EQ(ask("window:set_position", {{"label", "main"}, {"value", {{"type", "Physical"}, {"x", 100}, {"y", 150}}}}),
              nullptr);
    EXPECT_TRUE(facts_become("Quenda", [](const auto& f) { return f && f->x == 100 && f->y == 150; }));
    EXPECT_TRUE(answers("window:outer_position", {{"label", "main"}}, {{"x", 100}, {"y", 150}}));
    EXPECT_TRUE(session->wait_until("main", R"(
        return window.__heard.some(([name, p]) => name === 'window://moved' && p.x === 100 && p.y === 150) &&
               window.__heard.some(([name, p]) => name === 'window://resized' && p.width === 500 && p.height === 400);)"));
    // Centred on the 1280 x 900 screen.
    EXPECT_EQ(ask("window:center", {{"label", "main"}}), nullptr);
    // The centre placement is ((1280 - 500) / 2, (900 - 400) / 2) = (390, 250).
    EXPECT_TRUE(facts_become("Quenda", [](const auto& f) { return f && f->x == 390 && f->y == 250; }));
}

TEST_F(WindowServiceTest, AWebappWindowClosedFromItsToolbarGoesWithItsWebViews) {
    open_webapp();
    // The listener in "main" is set up before the close, so the window's destroyed event can be
    // counted.
    ASSERT_TRUE(session->run("main", R"(
        window.__gone = [];
        await window.__QUENDA__.listen('window://destroyed', () => window.__gone.push(1));
        return true;)").ok);
    // What the toolbar's close control does: its own window, by the label the page library tells.
    // The page goes with its window, so it asks once this script has reported back.
    auto asked = session->run(toolbar, R"(
        setTimeout(() => window.__QUENDA__.invoke('window:close', { label: window.__QUENDA__.metadata.currentWindow.label }), 100);
        return true;)");
    // The close runs 100 ms after the script has returned, so the run still reports success before
    // the toolbar page goes away.
    EXPECT_TRUE(asked.ok) << asked.error;
    // Waits until no window with this title is left on the display.
    EXPECT_TRUE(facts_become("Win Site", [](const auto& facts) { return !facts; }));
    EXPECT_EQ(ask("window:get_all_windows", Json::object()), Json({"main"}));
    // The webapp's toolbar and content web views are gone as well; only main's own web view
    // remains.
    EXPECT_EQ(ask("webview:get_all_webviews", Json::object()), Json({{{"label", "main"}, {"windowLabel", "main"}}}));
    EXPECT_TRUE(session->wait_until("main", "return window.__gone.length === 1;"));
    // A call aimed at the closed label is rejected, with the missing label in the error text.
    auto gone = invoke_in("main", "window:show", {{"label", webapp}});
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.error, "window not found: qd-search-win");
}

TEST_F(WindowServiceTest, AToolbarPageSeesWhereItsWebViewsSitAndReadsWhatMainStored) {
    // The store page module in window "main" writes; the toolbar page of a webapp window reads.
    auto stored = session->run("main", R"(
        const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });
        await window.__QUENDA__.store.set({ rid, key: 'e2e-shared', value: { from: 'main', n: 42 } });
        await window.__QUENDA__.store.save({ rid });
        return rid;)");
    ASSERT_TRUE(stored.ok) << stored.error;
    // The webapp opens only after main has saved, so its toolbar reads the file as main left it.
    open_webapp();
    auto read = session->run(toolbar, R"(
        const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });
        return await window.__QUENDA__.store.get({ rid, key: 'e2e-shared' });)");
    ASSERT_TRUE(read.ok) << read.error;
    // The answer is a two-element array: the stored object, then true.
    EXPECT_EQ(read.value, Json({{{"from", "main"}, {"n", 42}}, true}));

    // The toolbar strip is 40 high across the 360-wide window, and the content view sits directly
    // under it, at y 40.
    EXPECT_EQ(ask("webview:webview_position", {{"label", "qd-search-win_main"}}, toolbar), (Json{{"x", 0}, {"y", 40}}));
    EXPECT_EQ(ask("webview:webview_size", {{"label", toolbar}}, toolbar), (Json{{"width", 360}, {"height", 40}}));
    // Matches the (40, 60) requested in open_webapp.
    EXPECT_EQ(ask("window:inner_position", {{"label", webapp}}, toolbar), (Json{{"x", 40}, {"y", 60}}));
}

TEST_F(WindowServiceTest, ScreenPointerAndLookAreTheDisplays) {
    // The monitor's name comes from the answer itself; it is only checked to be a string.
    // Everything else is fixed by the 1280 x 900 display.
    const Json screen = {{"name", ask("window:primary_monitor", Json::object())["name"]},
                         {"position", {{"x", 0}, {"y", 0}}},
                         {"size", {{"width", 1280}, {"height", 900}}},
                         {"scaleFactor", 1.0}};
    EXPECT_TRUE(screen["name"].is_string());
    EXPECT_EQ(ask("window:primary_monitor", Json::object()), screen);
    EXPECT_EQ(ask("window:available_monitors", Json::object()), Json::array({screen}));
    EXPECT_EQ(ask("window:current_monitor", {{"label", "main"}}), screen);
    // (1279, 899) is the last pixel on the screen, while x 1280 lies just past the right edge, so
    // no monitor is found there.
    EXPECT_EQ(ask("window:monitor_from_point", {{"x", 1279}, {"y", 899}}), screen);
    EXPECT_EQ(ask("window:monitor_from_point", {{"x", 1280}, {"y", 0}}), nullptr);
    // --sync waits until the pointer has arrived; answers still polls, in case the service reports
    // it later.
    session->run_on_display("xdotool mousemove --sync 200 300");
    EXPECT_TRUE(answers("window:cursor_position", Json::object(), {{"x", 200}, {"y", 300}}));
    EXPECT_EQ(ask("window:scale_factor", {{"label", "main"}}), 1.0);
    EXPECT_EQ(ask("window:title", {{"label", "main"}}), "Quenda");
    EXPECT_EQ(ask("window:is_decorated", {{"label", "main"}}), false);
    const Json theme = ask("window:theme", {{"label", "main"}});
    EXPECT_TRUE(theme == "light" || theme == "dark") << theme;
}

// With a window manager on the display: the states only a window manager gives a window.
class ManagedWindowTest : public WindowServiceTest {
protected:
    void SetUp() override {
        WindowServiceTest::SetUp();
        if (HasFatalFailure()) return;
        // The X id of window "main" is taken before openbox starts, while the window is known to
        // be mapped, and it is kept for the property reads.
        auto main = find_window(session->display(), "Quenda");
        ASSERT_TRUE(main && main->mapped);
        main_id = main->id;
        // The window manager ends with the X server when the session goes.
        ASSERT_TRUE(start_openbox(*session)) << "openbox did not start (scripts/install-deps.sh --desktop installs it)";
    }

    bool state_has(const char* atom) {
        auto states = atom_property(session->display(), main_id, "_NET_WM_STATE");
        // std::find compares each std::string with the C string atom.
        return std::find(states.begin(), states.end(), atom) != states.end();
    }
    bool state_becomes(const char* atom, bool present) {
        // Polls the window manager's state list for about 5 s, in either direction.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (state_has(atom) == present) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    unsigned long main_id = 0;
};

TEST_F(ManagedWindowTest, AlwaysOnTopMaximizeAndMinimize) {
    const Json main = {{"label", "main"}};
    EXPECT_EQ(ask("window:set_always_on_top", {{"label", "main"}, {"value", true}}), nullptr);
    // Always-on-top shows up as the window manager's ABOVE state; turning it off must remove that
    // state again.
    EXPECT_TRUE(state_becomes("_NET_WM_STATE_ABOVE", true));
    EXPECT_EQ(ask("window:set_always_on_top", {{"label", "main"}, {"value", false}}), nullptr);
    EXPECT_TRUE(state_becomes("_NET_WM_STATE_ABOVE", false));

    EXPECT_EQ(ask("window:maximize", main), nullptr);
    EXPECT_TRUE(answers("window:is_maximized", main, true));
    // Maximized, the window fills the whole 1280 x 900 screen.
    EXPECT_TRUE(answers("window:inner_size", main, {{"width", 1280}, {"height", 900}}));
    EXPECT_EQ(ask("window:toggle_maximize", main), nullptr);
    EXPECT_TRUE(answers("window:is_maximized", main, false));
    // The toggle restores the size the window had before it was maximized.
    EXPECT_TRUE(answers("window:inner_size", main, {{"width", 626}, {"height", 720}}));

    EXPECT_EQ(ask("window:minimize", main), nullptr);
    EXPECT_TRUE(answers("window:is_minimized", main, true));
    // Besides the service's own answer, the window manager marks the minimized window HIDDEN.
    EXPECT_TRUE(state_becomes("_NET_WM_STATE_HIDDEN", true));
    EXPECT_EQ(ask("window:unminimize", main), nullptr);
    EXPECT_TRUE(answers("window:is_minimized", main, false));
}

TEST_F(ManagedWindowTest, AWindowHiddenAndShownAgainComesBackWhereItWas) {
    const Json main = {{"label", "main"}};
    // The position is set before hiding, so the show has to restore it rather than let the window
    // manager place the window anew.
    EXPECT_EQ(ask("window:set_position", {{"label", "main"}, {"value", {{"type", "Physical"}, {"x", 210}, {"y", 140}}}}), nullptr);
    ASSERT_TRUE(answers("window:outer_position", main, {{"x", 210}, {"y", 140}}));
    EXPECT_EQ(ask("window:hide", main), nullptr);
    ASSERT_TRUE(facts_become("Quenda", [](const auto& f) { return f && !f->mapped; }));
    EXPECT_EQ(ask("window:show", main), nullptr);
    ASSERT_TRUE(facts_become("Quenda", [](const auto& f) { return f && f->mapped; }));
    // The position is awaited separately from the mapping, which may be reported before the window
    // has its place.
    EXPECT_TRUE(facts_become("Quenda", [](const auto& f) { return f && f->x == 210 && f->y == 140; }));

    // Moved while hidden, it shows where it was moved to.
    EXPECT_EQ(ask("window:hide", main), nullptr);
    // Moved while unmapped; the show must use this new place, not the one from before the hide.
    EXPECT_EQ(ask("window:set_position", {{"label", "main"}, {"value", {{"type", "Physical"}, {"x", 20}, {"y", 30}}}}), nullptr);
    EXPECT_EQ(ask("window:show", main), nullptr);
    EXPECT_TRUE(facts_become("Quenda", [](const auto& f) { return f && f->mapped && f->x == 20 && f->y == 30; }));
}

TEST_F(ManagedWindowTest, TheDragStripMovesTheWindowWithThePointer) {
    // Under openbox, window "main" starts at the top-left corner, which the expected end position
    // depends on.
    ASSERT_TRUE(answers("window:outer_position", {{"label", "main"}}, {{"x", 0}, {"y", 0}}));
    // What the drag strip does on a primary press: the button is down when the page asks.
    session->run_on_display("xdotool mousemove --sync 300 20");
    // The pauses let the pointer move and the button press reach the X server before the page asks
    // to drag.
    std::this_thread::sleep_for(200ms);
    session->run_on_display("xdotool mousedown 1");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ask("window:start_dragging", {{"label", "main"}}), nullptr);
    std::this_thread::sleep_for(200ms);
    // Ten relative moves of (12, 9) add up to (120, 90), so a window that follows the pointer from
    // (0, 0) ends at (120, 90).
    for (int step = 0; step < 10; ++step) {
        session->run_on_display("xdotool mousemove_relative -- 12 9");
        std::this_thread::sleep_for(30ms);
    }
    session->run_on_display("xdotool mouseup 1");
    // On failure, the message prints where the window actually ended up.
    EXPECT_TRUE(answers("window:outer_position", {{"label", "main"}}, {{"x", 120}, {"y", 90}}))
        << ask("window:outer_position", {{"label", "main"}}).dump();
}

}  // namespace
}  // namespace e2e
