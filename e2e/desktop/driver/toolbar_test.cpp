// Webapp windows as the user meets them, in the program's own host: the window launcher (built on
// its own, run in the page of window "main" where the home screen calls it) opens a site served
// on 127.0.0.1, and the window's toolbar page drives that site: navigation, the address field,
// copy link, the pin, the opacity, auto-refresh, and the page scripts it keeps in every page.

#include <gtest/gtest.h>

#include "desktop_session.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"
#include "site_probe.hpp"
#include "test_support/files.hpp"
#include "test_support/wait_until.hpp"
#include "window_manager.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

const std::string ios_safari =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/15.0 "
    "Mobile/15E148 Safari/604.1";

// The site: a page with a link that asks for a new window, and a global function of its own named
// like one of the toolbar's page-script helpers.
constexpr const char* app_page = R"(<!doctype html><meta charset="utf-8"><title>App</title>
<script>window.bindEvent = function () { return 'site'; };</script>
<body style="font: 18px sans-serif; background: #fde68a; margin: 0; padding: 16px">
<h1 style="font-size: 24px">Local app</h1><p>A site on 127.0.0.1.</p>
<a id="blank" href="/other" target="_blank">opens a new window</a></body>)";

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        site.page("/app", app_page);
        site.page("/other", "<!doctype html><title>Other</title><body style='background:#bfdbfe'>other page</body>");
        session = std::make_unique<DesktopSession>(DesktopSession::Options{E2E_HOST, {}, {}});
        ASSERT_TRUE(session_ready(*session));
        const std::string launcher = test_support::read_file(E2E_LAUNCHER_PROBE);
        ASSERT_FALSE(launcher.empty()) << E2E_LAUNCHER_PROBE;
        // The launcher, with the OS type the home screen would have asked for.
        EXPECT_EQ(page("main", launcher + "\nreturn await window.quendaLauncher.askOsType();"), "Windows");
    }

    void TearDown() override {
        if (session) screenshot_test(*session, "toolbar", 300ms);
    }

    Json page(const std::string& webview, const std::string& script) { return page_value(*session, webview, script); }
    Json ask(const std::string& command, const Json& args) { return page("main", invoke_script(command, args)); }
    bool until(const std::string& webview, const std::string& script, std::chrono::milliseconds limit = 15s) {
        return session->wait_until(webview, script, limit);
    }

    // What the main page keeps of a webapp: the board in the store file with the webapp in group
    // "tool", and its mirror in local storage under the window label.
    void store_board(const Json& webapp) {
        const Json board = {{"groups", {{{"id", "tool"}, {"name", "tool"}, {"icon", "tool"}, {"webapps", {webapp}}}}},
                            {"runFirst", true}};
        page("main", "const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });"
                     "await window.__QUENDA__.store.set({ rid, key: 'apps', value: " + board.dump() + " });"
                     "await window.__QUENDA__.store.save({ rid });"
                     "localStorage.setItem('qd-tool-' + " + Json(webapp["label"]).dump() + ", " +
                         Json(webapp.dump()).dump() + "); return true;");
    }
    // The webapp as the store file holds it now.
    Json stored_webapp() {
        return page("main", "const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });"
                            "const [apps] = await window.__QUENDA__.store.get({ rid, key: 'apps' });"
                            "return apps.groups[0].webapps[0];");
    }
    bool stored_becomes(const std::function<bool(const Json&)>& test) {
        return test_support::wait_until([&] { return test(stored_webapp()); }, 10s);
    }

    // Opens the webapp through the launcher in window "main".
    void launch(const Json& webapp, const std::string& group = "tool") {
        page("main", "await window.quendaLauncher.openWebappWindow({ group: " + Json(group).dump() + ", w: " +
                         webapp.dump() + " }); return true;");
    }
    std::optional<WindowFacts> wait_window(const std::string& title) {
        std::optional<WindowFacts> found;
        test_support::wait_until([&] { return (found = find_window(session->display(), title)) && found->mapped; }, 15s);
        return found && found->mapped ? found : std::nullopt;
    }
    // Waits for the toolbar to show its buttons (it has asked its window for the focus).
    void wait_toolbar(const std::string& toolbar) {
        ASSERT_TRUE(until(toolbar, "return !!document.querySelector('button[aria-label=\"back\"]');")) << toolbar;
    }
    void press(const std::string& toolbar, const std::string& button) {
        EXPECT_EQ(page(toolbar, "const b = document.querySelector('button[aria-label=\"" + button +
                                    "\"]'); if (!b) return false; b.click(); return true;"),
                  true)
            << button;
    }
    // A real click of the pointer on a toolbar button.
    void click_button(const WindowFacts& window, const std::string& toolbar, const std::string& button) {
        Json centre = page(toolbar, "const r = document.querySelector('button[aria-label=\"" + button +
                                        "\"]').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];");
        ASSERT_TRUE(centre.is_array()) << button;
        // No --sync: it waits for a move, and the pointer may be there already.
        session->run_on_display("xdotool mousemove " + std::to_string(window.x + centre[0].get<int>()) + " " +
                                std::to_string(window.y + centre[1].get<int>()) + " sleep 0.1 click 1");
    }
    // Moves the open opacity panel's slider by `steps` presses of the key, as the keyboard does.
    void move_slider(const std::string& toolbar, const std::string& key, int key_code, int steps) {
        ASSERT_TRUE(until(toolbar, "return !!document.querySelector('.toolbar-slider input');"));
        page(toolbar, "const handle = document.querySelector('.toolbar-slider input');"
                      "for (let step = 0; step < " + std::to_string(steps) + "; step++) {"
                      "  handle.dispatchEvent(new KeyboardEvent('keydown', { key: '" + key + "', keyCode: " +
                          std::to_string(key_code) + ", bubbles: true }));"
                      "  await new Promise((done) => setTimeout(done, 5));"
                      "}"
                      "return true;");
    }
    std::optional<Json> probe(const std::string& content, const std::string& expression) {
        return site_probe(*session, site, content, expression);
    }
    // A probe sent while the page is being replaced is lost with it: each try waits briefly.
    bool probe_becomes(const std::string& content, const std::string& expression, const Json& expected) {
        return test_support::wait_until([&] { return site_probe(*session, site, content, expression, 2s) == expected; }, 15s);
    }
    // Waits until the screen shows the colour at (x, y): the window has been painted.
    bool screen_shows(int x, int y, Rgb colour) {
        return test_support::wait_until([&] { return pixel_at(session->display(), x, y) == colour; }, 10s);
    }
    int requests_for(const std::string& path) {
        int count = 0;
        for (const auto& request : site.requests())
            if (request.path == path) ++count;
        return count;
    }
    int reports_of(const std::string& text) {
        int count = 0;
        for (const auto& request : site.requests())
            if (request.report == text) ++count;
        return count;
    }

    LocalSite site;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(ToolbarTest, LauncherOpensAtThePresetSizeWithThePresetUserAgentAndThenBringsTheWindowForward) {
    const Json news = {{"label", "news"}, {"title", "News Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"},
                       {"uaType", "iOSSafari"}};
    launch(news);
    auto window = wait_window("News Site");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 375);
    EXPECT_EQ(window->height, 667);
    EXPECT_FALSE(window->decorated);
    // First the launcher's own check, then the site's page in the window, as an iPhone.
    ASSERT_TRUE(test_support::wait_until([&] { return requests_for("/app") >= 2; }));
    const auto requests = site.requests();
    EXPECT_NE(requests.front().user_agent, ios_safari);
    EXPECT_EQ(requests.back().user_agent, ios_safari);
    EXPECT_EQ(probe("qd-tool-news_main", "navigator.userAgent"), Json(ios_safari));

    // Hidden, and opened again: shown, with no new window and no request to the site.
    ask("window:hide", {{"label", "qd-tool-news"}});
    ASSERT_TRUE(test_support::wait_until([&] {
        auto facts = find_window(session->display(), "News Site");
        return facts && !facts->mapped;
    }));
    const int asked_before = requests_for("/app");
    page("main", "await window.quendaLauncher.openWebappWindow({ group: 'tool', w: " + news.dump() +
                     ", existCb: (label) => { window.__existing = label; } }); return true;");
    EXPECT_EQ(page("main", "return window.__existing;"), "qd-tool-news");
    EXPECT_TRUE(wait_window("News Site"));
    EXPECT_EQ(ask("window:get_all_windows", Json::object()), Json({"main", "qd-tool-news"}));
    EXPECT_EQ(requests_for("/app"), asked_before);
}

TEST_F(ToolbarTest, AWindowLeftWhereNoScreenShowsItOpensCentredOnTheScreen) {
    // Stored while a second screen stood left of this one, say.
    launch({{"label", "far"}, {"title", "Far Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"}, {"x", -2000},
            {"y", 300}});
    auto window = wait_window("Far Site");
    ASSERT_TRUE(window);
    // The 1280 x 900 screen of the session, less the 375 x 667 window, halved (452.5, 116.5).
    EXPECT_TRUE(test_support::wait_until([&] {
        window = find_window(session->display(), "Far Site");
        return window && std::abs(window->x - 452) <= 1 && std::abs(window->y - 116) <= 1;
    })) << (window ? std::to_string(window->x) + ", " + std::to_string(window->y) : "gone");
}

TEST_F(ToolbarTest, ASiteThatCannotBeReachedShowsTheCheckUrlToastAndOpensNothing) {
    const Json gone = {{"label", "gone"}, {"title", "Gone Site"}, {"url", "http://no-such-host.invalid/"}};
    launch(gone);
    EXPECT_TRUE(until("main", "return document.querySelector('.ant-message-notice')?.textContent === 'Check URL or network';"));
    EXPECT_EQ(ask("window:get_all_windows", Json::object()), Json({"main"}));

    // On the screen: the toast's white box over window main, kept as a picture, once it has slid
    // in from above the page. The toast leaves after three seconds, which a busy machine can
    // spend before the screen is read: then the user's next try shows it again.
    bool on_screen = false;
    for (int attempt = 0; attempt < 3 && !on_screen; ++attempt) {
        if (attempt > 0) launch(gone);
        if (!until("main", "const n = document.querySelector('.ant-message-notice');"
                           "return !!n && n.getBoundingClientRect().top >= 0 && document.getAnimations().length === 0;"))
            continue;
        const Json main = ask("window:outer_position", {{"label", "main"}});
        const Json box = page("main", "const n = document.querySelector('.ant-message-notice');"
                                      "if (!n) return null; const r = n.getBoundingClientRect();"
                                      "return [Math.round(r.x + 8), Math.round(r.y + r.height / 2)];");
        if (!box.is_array()) continue;
        on_screen = screen_shows(main["x"].get<int>() + box[0].get<int>(), main["y"].get<int>() + box[1].get<int>(),
                                 Rgb{255, 255, 255});
        if (on_screen) session->screenshot(screenshot_path("toolbar-check-url-toast"));
    }
    EXPECT_TRUE(on_screen);
    EXPECT_EQ(ask("window:get_all_windows", Json::object()), Json({"main"}));
}

TEST_F(ToolbarTest, ToolbarNavigatesCopiesTheAddressPinsAndKeepsThePosition) {
    const Json nav = {{"label", "nav"}, {"title", "Nav Site"}, {"url", site.url("/app")}, {"size", "CustomResponse"},
                      {"width", 520}, {"height", 480}, {"x", 120}, {"y", 90}};
    store_board(nav);
    launch(nav);
    const std::string toolbar = "qd-tool-nav_toolbar", content = "qd-tool-nav_main";
    // The window manager comes once the window is found: it takes the window into a frame of
    // its own, where a search among the screen's top windows no longer finds it.
    auto window = wait_window("Nav Site");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->x, 120);
    EXPECT_EQ(window->y, 90);
    ASSERT_TRUE(start_openbox(*session));
    wait_toolbar(toolbar);

    // The address field starts with the site's address; an address typed with its scheme in
    // capitals is loaded as typed. (The site's first page is settled first: a page replaced while
    // WebKit still counts it as loading leaves no entry to go back to.)
    ASSERT_TRUE(probe_becomes(content, "document.readyState === 'complete' && !!window.__quendaPageScript", true));
    press(toolbar, "address");
    ASSERT_TRUE(until(toolbar, "return document.querySelector('.toolbar-address input')?.value === " +
                                   Json(site.url("/app")).dump() + ";"));
    // On the screen: the white field across the bar.
    EXPECT_TRUE(screen_shows(120 + 250, 90 + 20, Rgb{255, 255, 255}));
    session->screenshot(screenshot_path("toolbar-address-panel"));
    const std::string typed = "HTTP://127.0.0.1:" + std::to_string(site.port()) + "/typed";
    page(toolbar, R"(
        const field = document.querySelector('.toolbar-address input');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, )" + Json(typed).dump() + R"();
        field.dispatchEvent(new Event('input', { bubbles: true }));
        for (const type of ['keydown', 'keyup'])
          field.dispatchEvent(new KeyboardEvent(type, { key: 'Enter', keyCode: 13, bubbles: true }));
        return true;)");
    EXPECT_TRUE(probe_becomes(content, "location.pathname", "/typed"));
    press(toolbar, "close panel");
    wait_toolbar(toolbar);

    press(toolbar, "back");
    EXPECT_TRUE(probe_becomes(content, "location.pathname", "/app"));
    press(toolbar, "forward");
    EXPECT_TRUE(probe_becomes(content, "location.pathname", "/typed"));
    const int loads = requests_for("/typed");
    press(toolbar, "reload");
    EXPECT_TRUE(test_support::wait_until([&] { return requests_for("/typed") > loads; }));

    press(toolbar, "copy link");
    EXPECT_TRUE(until("main", "return await window.__QUENDA__.invoke('clipboard:read_text', {}) === " +
                                  Json(site.url("/typed")).dump() + ";"));

    // The pin, pressed with the pointer: on top and stored, then off again.
    auto on_top = [&] {
        auto states = atom_property(session->display(), window->id, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE") != states.end();
    };
    click_button(*window, toolbar, "pin");
    EXPECT_TRUE(test_support::wait_until(on_top));
    EXPECT_TRUE(stored_becomes([](const Json& w) { return w.value("isTop", false) == true; }));
    click_button(*window, toolbar, "unpin");
    EXPECT_TRUE(test_support::wait_until([&] { return !on_top(); }));
    EXPECT_TRUE(stored_becomes([](const Json& w) { return w.contains("isTop") && w["isTop"] == false; }));

    // Moved, the window's new place is stored.
    session->run_on_display("xdotool windowmove " + std::to_string(window->id) + " 300 200");
    EXPECT_TRUE(stored_becomes([](const Json& w) { return w.value("x", 0) == 300 && w.value("y", 0) == 200; }))
        << stored_webapp().dump();
}

TEST_F(ToolbarTest, TheBareToolbarMovesTheWindowWhileHeldAndMaximizesItOnADoubleClick) {
    const Json app = {{"label", "move"}, {"title", "Move Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"},
                      {"x", 100}, {"y", 100}};
    launch(app);
    ASSERT_TRUE(wait_window("Move Site"));
    ASSERT_TRUE(start_openbox(*session));
    wait_toolbar("qd-tool-move_toolbar");
    const Json label = {{"label", "qd-tool-move"}};
    auto position = [&] { return ask("window:outer_position", label); };
    auto pointer = [&](const std::string& action) { session->run_on_display("xdotool " + action); };
    // (100, 100) + (200, 20): the bare bar between the navigation and the other buttons.
    const Json start = position();
    const int bar_x = start["x"].get<int>() + 200, bar_y = start["y"].get<int>() + 20;

    // A short click leaves the window where it is, also when the pointer moves on.
    pointer("mousemove --sync " + std::to_string(bar_x) + " " + std::to_string(bar_y) + " click 1");
    std::this_thread::sleep_for(300ms);
    pointer("mousemove --sync " + std::to_string(bar_x + 80) + " " + std::to_string(bar_y + 200));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(position(), start);

    // Held down, the window follows the pointer.
    pointer("mousemove --sync " + std::to_string(bar_x) + " " + std::to_string(bar_y));
    std::this_thread::sleep_for(200ms);
    pointer("mousedown 1");
    std::this_thread::sleep_for(300ms);
    for (int step = 0; step < 10; ++step) {
        pointer("mousemove_relative -- 12 9");
        std::this_thread::sleep_for(30ms);
    }
    pointer("mouseup 1");
    const Json moved = {{"x", start["x"].get<int>() + 120}, {"y", start["y"].get<int>() + 90}};
    EXPECT_TRUE(test_support::wait_until([&] { return position() == moved; })) << position().dump();

    // A double click maximizes it, another restores it.
    auto double_click = [&] {
        const Json now = position();
        // No --sync: the pointer may be there already, and --sync would wait for a move.
        pointer("mousemove " + std::to_string(now["x"].get<int>() + 200) + " " + std::to_string(now["y"].get<int>() + 20) +
                " sleep 0.2 click --repeat 2 --delay 80 1");
    };
    double_click();
    EXPECT_TRUE(test_support::wait_until([&] { return ask("window:is_maximized", label) == true; }));
    // Apart from the first, or the page counts on to a triple click.
    std::this_thread::sleep_for(1s);
    double_click();
    EXPECT_TRUE(test_support::wait_until([&] { return ask("window:is_maximized", label) == false; }));
}

TEST_F(ToolbarTest, PageScriptsKeepLinksInTheWindowRunTheUserScriptOnceAndTheOpacityFollowsTheSlider) {
    const Json app = {{"label", "pages"}, {"title", "Pages Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"},
                      {"jsScript", "fetch('/report?' + encodeURIComponent('user script ' + location.pathname));"}};
    store_board(app);
    launch(app);
    const std::string toolbar = "qd-tool-pages_toolbar", content = "qd-tool-pages_main";
    ASSERT_TRUE(wait_window("Pages Site"));
    wait_toolbar(toolbar);

    // Once per document, though the page script is sent on every poll.
    ASSERT_TRUE(site.wait_report("user script /app", 10s));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(reports_of("user script /app"), 1);
    EXPECT_EQ(probe(content, "typeof window.__quendaPageScript === 'object' && window.bindEvent()"), Json("site"));
    EXPECT_EQ(probe(content, "getComputedStyle(document.documentElement).opacity"), Json("1"));

    // A link that asks for a new window loads in this one.
    ASSERT_TRUE(ask("run_eval", {{"label", content}, {"code", "document.getElementById('blank').click()"}}).is_null());
    EXPECT_TRUE(probe_becomes(content, "location.pathname", "/other"));
    EXPECT_EQ(ask("window:get_all_windows", Json::object()), Json({"main", "qd-tool-pages"}));
    EXPECT_TRUE(site.wait_report("user script /other", 10s));

    // The slider, moved with the keyboard: the site follows within a poll; closing the panel
    // stores the value.
    press(toolbar, "opacity");
    move_slider(toolbar, "ArrowLeft", 37, 50);
    EXPECT_TRUE(probe_becomes(content, "document.documentElement.style.opacity", "0.5"));
    // The toolbar is half transparent now: painted, it no longer shows the window's own grey.
    EXPECT_TRUE(test_support::wait_until([&] { return pixel_at(session->display(), 5, 35) != Rgb{246, 245, 244}; }));
    session->screenshot(screenshot_path("toolbar-opacity-panel"));
    EXPECT_EQ(page(toolbar, "return document.documentElement.style.opacity;"), "0.5");
    press(toolbar, "close panel");
    EXPECT_TRUE(stored_becomes([](const Json& w) { return w.value("opacity", 1.0) == 0.5; }));
}

TEST_F(ToolbarTest, TheOpacitySliderDraggedWithThePointerPastItsEndMovesTheValueNotTheWindow) {
    const Json app = {{"label", "drag"}, {"title", "Drag Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"},
                      {"x", 100}, {"y", 100}};
    store_board(app);
    launch(app);
    const std::string toolbar = "qd-tool-drag_toolbar", content = "qd-tool-drag_main";
    ASSERT_TRUE(wait_window("Drag Site"));
    ASSERT_TRUE(start_openbox(*session));
    wait_toolbar(toolbar);
    const Json label = {{"label", "qd-tool-drag"}};
    const Json start = ask("window:outer_position", label);
    press(toolbar, "opacity");
    ASSERT_TRUE(until(toolbar, "return !!document.querySelector('.toolbar-slider input');"));
    // The handle sits at the slider's right end (full opacity): pressed there, the pointer goes
    // left past the slider's other end and down over the bare bar before it lets go.
    const Json handle = page(toolbar, "const r = document.querySelector('.toolbar-slider input').getBoundingClientRect();"
                                      "return [Math.round(r.right - 5), Math.round(r.top + r.height / 2)];");
    ASSERT_TRUE(handle.is_array());
    const int x = start["x"].get<int>() + handle[0].get<int>(), y = start["y"].get<int>() + handle[1].get<int>();
    auto pointer = [&](const std::string& action) { session->run_on_display("xdotool " + action); };
    pointer("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(200ms);
    pointer("mousedown 1");
    for (int step = 1; step <= 12; ++step) {
        pointer("mousemove " + std::to_string(x - step * 30) + " " + std::to_string(y + (step > 6 ? 12 : 0)));
        std::this_thread::sleep_for(40ms);
    }
    pointer("mouseup 1");
    EXPECT_TRUE(probe_becomes(content, "document.documentElement.style.opacity", "0.1"));
    EXPECT_EQ(ask("window:outer_position", label), start);
    press(toolbar, "close panel");
    EXPECT_TRUE(stored_becomes([](const Json& w) { return w.value("opacity", 1.0) == 0.1; }));
}

TEST_F(ToolbarTest, TheSitesBodyBackgroundFillsTheWindowAtFullOpacityAlsoAfterTheSliderWentDownAndBack) {
    // The site paints its background on its body, whose content ends far above the window's bottom.
    const Json app = {{"label", "paint"}, {"title", "Paint Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"},
                      {"x", 80}, {"y", 60}};
    store_board(app);
    launch(app);
    const std::string toolbar = "qd-tool-paint_toolbar", content = "qd-tool-paint_main";
    ASSERT_TRUE(wait_window("Paint Site"));
    wait_toolbar(toolbar);
    const Rgb body_colour{253, 230, 138};
    // Near the window's bottom (80 + 180, 60 + 640), well below the site's content.
    const int x = 260, y = 700;
    ASSERT_EQ(probe(content, "document.body.getBoundingClientRect().bottom < 300"), Json(true));
    EXPECT_TRUE(screen_shows(x, y, body_colour));
    EXPECT_TRUE(screen_shows(280, 80, Rgb{226, 232, 240}));  // the toolbar, painted
    session->screenshot(screenshot_path("toolbar-site-background"));

    press(toolbar, "opacity");
    move_slider(toolbar, "ArrowLeft", 37, 20);
    EXPECT_TRUE(probe_becomes(content, "document.documentElement.style.opacity", "0.8"));
    EXPECT_TRUE(test_support::wait_until([&] { return pixel_at(session->display(), x, y) != body_colour; }, 10s));
    session->screenshot(screenshot_path("toolbar-site-background-0.8"));

    move_slider(toolbar, "ArrowRight", 39, 20);
    EXPECT_TRUE(probe_becomes(content, "document.documentElement.style.opacity", "1"));
    EXPECT_TRUE(screen_shows(x, y, body_colour));
    // The site's own inline style of its body is as it was.
    EXPECT_EQ(probe(content, "document.body.style.backgroundColor"), Json("rgb(253, 230, 138)"));
    session->screenshot(screenshot_path("toolbar-site-background-back"));
    press(toolbar, "close panel");
    EXPECT_TRUE(stored_becomes([](const Json& w) { return w.value("opacity", 0.0) == 1.0; }));
}

TEST_F(ToolbarTest, AutoRefreshReloadsTheSiteUntilAnyWindowSwitchesItOff) {
    const Json app = {{"label", "fresh"}, {"title", "Fresh Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"}};
    store_board(app);
    launch(app);
    const std::string toolbar = "qd-tool-fresh_toolbar";
    ASSERT_TRUE(wait_window("Fresh Site"));
    wait_toolbar(toolbar);

    press(toolbar, "auto-refresh");
    ASSERT_TRUE(until(toolbar, "return !!document.querySelector('.toolbar-refresh input');"));
    page(toolbar, R"(
        const field = document.querySelector('.toolbar-refresh input');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '5');
        field.dispatchEvent(new Event('input', { bubbles: true }));
        return true;)");
    EXPECT_TRUE(screen_shows(150, 20, Rgb{255, 255, 255}));
    session->screenshot(screenshot_path("toolbar-refresh-panel"));
    press(toolbar, "play");
    EXPECT_EQ(page("main", "return JSON.parse(localStorage.getItem('fresh_autorefresh'));"),
              (Json{{"enable", true}, {"seconds", 5}}));
    const int loads = requests_for("/app");
    EXPECT_TRUE(test_support::wait_until([&] { return requests_for("/app") == loads + 1; }, 7s));
    EXPECT_EQ(page(toolbar, "return document.querySelector('button[aria-label=\"pause\"]') !== null;"), true);
    // Back on the bar, the auto-refresh button is highlighted while it runs.
    press(toolbar, "close panel");
    EXPECT_TRUE(until(toolbar, "return !!document.querySelector('button[aria-label=\"auto-refresh\"].active');"));
    std::this_thread::sleep_for(300ms);
    session->screenshot(screenshot_path("toolbar-refresh-on"));

    // Switched off in another page (the main page stands in for another window of the webapp).
    page("main", R"(
        localStorage.setItem('fresh_autorefresh', JSON.stringify({ enable: false, seconds: 5 }));
        return true;)");
    const int stopped_at = requests_for("/app");
    std::this_thread::sleep_for(6s);
    EXPECT_EQ(requests_for("/app"), stopped_at);
}

TEST_F(ToolbarTest, TheToolbarInTheLightAndTheDarkTheme) {
    const Json app = {{"label", "look"}, {"title", "Look Site"}, {"url", site.url("/app")}, {"size", "iPhoneSE"},
                      {"x", 80}, {"y", 60}};
    store_board(app);
    launch(app);
    const std::string toolbar = "qd-tool-look_toolbar";
    ASSERT_TRUE(wait_window("Look Site"));
    wait_toolbar(toolbar);
    // The bar at (80, 60) + (200, 20): light, then dark as soon as the theme changes.
    EXPECT_TRUE(screen_shows(280, 80, Rgb{226, 232, 240}));
    // Below the site's short content, its body's background.
    EXPECT_TRUE(screen_shows(180, 300, Rgb{253, 230, 138}));
    session->screenshot(screenshot_path("toolbar-light"));

    page("main", "localStorage.setItem('theme', JSON.stringify('dark')); return true;");
    EXPECT_TRUE(screen_shows(280, 80, Rgb{50, 47, 59}));
    session->screenshot(screenshot_path("toolbar-dark"));

    // The Windows-style controls, on the right, in both themes; with them the close control ends
    // the window.
    page("main", "localStorage.setItem('isWinStyle', 'true'); return true;");
    ASSERT_TRUE(until(toolbar, "return !!document.getElementById('titlebar-close');"));
    // The round controls gone from the left: the bar's own colour where the red dot was (10 to 22 pixels from the left).
    EXPECT_TRUE(screen_shows(80 + 12, 60 + 20, Rgb{50, 47, 59}));
    session->screenshot(screenshot_path("toolbar-dark-windows-style"));
    // The address panel beside the Windows-style controls, in the kit's dark look.
    press(toolbar, "address");
    ASSERT_TRUE(until(toolbar, "return !!document.querySelector('.toolbar-address input')?.value;"));
    // Clear of the page's left edge, and the field ends before the controls begin.
    EXPECT_EQ(page(toolbar, R"(
        const back = document.querySelector('button[aria-label="close panel"]').getBoundingClientRect();
        const field = document.querySelector('.toolbar-address').getBoundingClientRect();
        const controls = document.querySelector('.toolbar-controls').getBoundingClientRect();
        return back.left >= 8 && field.right <= controls.left;)"),
              true);
    std::this_thread::sleep_for(300ms);
    session->screenshot(screenshot_path("toolbar-dark-windows-style-address"));
    press(toolbar, "close panel");
    page("main", "localStorage.setItem('theme', JSON.stringify('light')); return true;");
    EXPECT_TRUE(screen_shows(80 + 12, 60 + 20, Rgb{226, 232, 240}));
    session->screenshot(screenshot_path("toolbar-light-windows-style"));
    page(toolbar, "setTimeout(() => document.getElementById('titlebar-close').click(), 100); return true;");
    EXPECT_TRUE(test_support::wait_until([&] { return !find_window(session->display(), "Look Site"); }));
}

}  // namespace
}  // namespace e2e
