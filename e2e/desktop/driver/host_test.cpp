// The program's own host, plug-ins and configuration on the desktop backend: window "main",
// webapp windows with their toolbar and content web views, the content commands, the mouse
// tracker, the second start and the per-account browsing data.

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>

#include "desktop_session.hpp"
#include "fake_notification_service.hpp"
#include "local_site.hpp"
#include "private_session_bus.hpp"
#include "session_checks.hpp"
#include "site_probe.hpp"
#include "test_support/files.hpp"
#include "web_processes.hpp"
#include "x11_probe.hpp"
#include "xtest_pointer.hpp"

namespace e2e {
namespace {

Json webview_record(const std::string& label, const std::string& title, const std::string& url, int width, int height,
                    const std::string& account = "") {
    return {{"label", label},  {"title", title},   {"url", url},       {"icon", ""},
            {"width", width},  {"height", height}, {"x", 0},           {"y", 0},
            {"is_top", false}, {"opacity", 100},   {"useragent", ""},  {"account_multi_label", account}};
}

// The text as a URL query value.
std::string percent_encoded(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class HostTest : public ::testing::Test {
protected:
    virtual std::map<std::string, std::string> extra_env() { return {}; }

    void SetUp() override {
        site.page("/app", "<!doctype html><title>App</title><body style='background:#f0d060;font:20px sans-serif'>app page</body>");
        session = std::make_unique<DesktopSession>(DesktopSession::Options{E2E_HOST, {}, extra_env()});
        ASSERT_TRUE(session_ready(*session));
    }

    void TearDown() override {
        if (session) screenshot_test(*session, "host", 300ms);
    }

    Json page(const std::string& webview, const std::string& script) { return page_value(*session, webview, script); }
    PageResult invoke(const std::string& command, const Json& args) { return session->run("main", invoke_script(command, args)); }

    // Opens a webapp window of group "search" and waits for its content page.
    void open_webapp(const Json& record, bool multi_account = false) {
        auto opened = invoke("init_remote_webview", {{"webview", record}, {"group", "search"}, {"enableAccountMulti", multi_account}});
        ASSERT_TRUE(opened.ok) << opened.error;
        EXPECT_EQ(opened.value, nullptr);
        const std::string content = "qd-search-" + record["label"].get<std::string>() + "_main";
        ASSERT_TRUE(wait_loaded(content)) << "content page of " << content << " did not load";
    }

    bool wait_loaded(const std::string& content_label) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto seen = probe(content_label, "document.readyState", 2s);
            if (seen && *seen == "complete") return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // The value of a JavaScript expression in a remote page, reported back to the site.
    std::optional<Json> probe(const std::string& content_label, const std::string& expression,
                              std::chrono::milliseconds timeout = 10s) {
        return site_probe(*session, site, content_label, expression, timeout);
    }

    std::optional<WindowFacts> wait_window(const std::string& title) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (auto facts = find_window(session->display(), title); facts && facts->mapped) return facts;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    LocalSite site;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(HostTest, MainWindowIsUndecoratedAfterSetupAndResizesAtItsEdges) {
    auto main = wait_window("Quenda");
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->decorated);
    EXPECT_EQ(main->width, 626);
    EXPECT_EQ(main->height, 720);

    // A drag on the right edge makes the window wider.
    const int edge_x = main->x + main->width - 2, middle_y = main->y + main->height / 2;
    // Step by step, as a hand would: the press must reach the window before the pointer moves.
    auto drag_right_edge = [&](int from_x, int by) {
        session->run_on_display("xdotool mousemove --sync " + std::to_string(from_x) + " " + std::to_string(middle_y));
        std::this_thread::sleep_for(200ms);
        session->run_on_display("xdotool mousedown 1");
        std::this_thread::sleep_for(200ms);
        for (int step = 0; step < 10; ++step) {
            session->run_on_display("xdotool mousemove_relative -- " + std::to_string(by / 10) + " 0");
            std::this_thread::sleep_for(30ms);
        }
        session->run_on_display("xdotool mouseup 1");
    };
    auto width_becomes = [&](int width) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto now = find_window(session->display(), "Quenda");
            if (now && now->width == width) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    drag_right_edge(edge_x, 100);
    EXPECT_TRUE(width_becomes(main->width + 100));
    // Not narrower than the configured minimum of 242.
    drag_right_edge(edge_x + 100, -600);
    EXPECT_TRUE(width_becomes(242));
    EXPECT_EQ(page("main", "return location.href;"), "quenda://localhost/__e2e__/main.html");
    // The plug-ins' page modules have attached their interfaces to the page library.
    EXPECT_EQ(page("main", "return ['store', 'fs', 'http', 'notification', 'globalShortcut']"
                           ".filter((name) => typeof window.__QUENDA__[name] !== 'object');"),
              Json::array());
}

TEST_F(HostTest, WebappWindowHoldsToolbarAndContentAndFollowsResizes) {
    // "qd=1" keeps the toolbar's own styling off the page, so the start script's opacity shows.
    open_webapp(webview_record("site", "Local Site", site.url("/app?qd=1"), 360, 640));
    auto window = wait_window("Local Site");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->decorated);
    EXPECT_EQ(window->width, 360);
    EXPECT_EQ(window->height, 640);

    auto toolbar_url = invoke("get_current_window_url", {{"label", "qd-search-site_toolbar"}});
    EXPECT_EQ(toolbar_url.value, "quenda://localhost/#/toolbar");
    // The toolbar page finds its window's record by the window label.
    EXPECT_EQ(page("qd-search-site_toolbar", "return window.__QUENDA__.metadata.currentWindow.label;"), "qd-search-site");
    EXPECT_EQ(invoke("get_current_window_url", {{"label", "qd-search-site_main"}}).value, site.url("/app?qd=1"));
    EXPECT_EQ(probe("qd-search-site_main", "document.documentElement.style.opacity"), Json("0.6"));
    EXPECT_EQ(probe("qd-search-site_main", "[innerWidth, innerHeight]"), Json({360, 600}));
    EXPECT_TRUE(session->wait_until("qd-search-site_toolbar", "return innerWidth === 360 && innerHeight === 40;"));

    session->run_on_display("xdotool windowsize " + std::to_string(window->id) + " 500 700");
    EXPECT_TRUE(session->wait_until("qd-search-site_toolbar", "return innerWidth === 500 && innerHeight === 40;"));
    bool content_fitted = false;
    for (int attempt = 0; attempt < 30 && !content_fitted; ++attempt) {
        content_fitted = probe("qd-search-site_main", "[innerWidth, innerHeight]") == Json({500, 660});
        if (!content_fitted) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(content_fitted);
}

TEST_F(HostTest, ContentCommandsNavigateEvaluateAndReportTheUrl) {
    open_webapp(webview_record("nav", "Nav Site", site.url("/app"), 400, 500));
    const std::string content = "qd-search-nav_main";
    // The address the web view reports, and the document that the page really shows.
    auto arrives = [&](const std::string& url) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (invoke("get_current_window_url", {{"label", content}}).value == url &&
                probe(content, "location.href", 2s) == Json(url))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };

    ASSERT_TRUE(invoke("nav_to", {{"label", content}, {"url", site.url("/other")}}).ok);
    EXPECT_TRUE(arrives(site.url("/other")));
    // A bare host is reported with its "/" path.
    ASSERT_TRUE(invoke("nav_to", {{"label", content}, {"url", site.url("")}}).ok);
    EXPECT_TRUE(arrives(site.url("/")));

    // A window label names no web view, and "https://" alone is no URL: nothing moves.
    invoke("nav_to", {{"label", "qd-search-nav"}, {"url", site.url("/never")}});
    invoke("nav_to", {{"label", content}, {"url", "https://"}});
    EXPECT_EQ(probe(content, "location.href"), Json(site.url("/")));
    for (const auto& request : site.requests()) EXPECT_NE(request.path, "/never");

    // A script that throws is still handed over (the reply is null), and later ones still run.
    EXPECT_EQ(invoke("run_eval", {{"label", content}, {"code", "throw new Error('boom')"}}).value, nullptr);
    EXPECT_EQ(probe(content, "1 + 1"), Json(2));
}

TEST_F(HostTest, RemotePageCannotCallTheApplicationsCommands) {
    open_webapp(webview_record("guard", "Guard Site", site.url("/app"), 400, 500));
    const std::string code = R"(
        window.__QUENDA__.invoke('run_eval', {label: 'main', code: 'window.__hacked = 1'})
            .then(() => 'resolved', (e) => String(e))
            .then((text) => fetch('/report?' + encodeURIComponent('guard:' + text)));)";
    ASSERT_TRUE(invoke("run_eval", {{"label", "qd-search-guard_main"}, {"code", code}}).ok);
    auto report = site.wait_report("guard:", 10s);
    ASSERT_TRUE(report);
    EXPECT_NE(report->report.find("not allowed"), std::string::npos) << report->report;
    EXPECT_EQ(page("main", "return window.__hacked === undefined;"), true);
}

// Notification calls run on the event loop, for sites too: a call of 100,000 action types, from a
// site or from the launcher itself, is refused at once, and the calls made right after it are
// answered as usual, in the site's window and in window "main".
TEST_F(HostTest, AHugeNotificationCallIsRefusedAtOnceAndEveryWindowKeepsAnswering) {
    const std::string flood = R"(
        (async function () {
          const settle = (promise, ms) => Promise.race([
            promise.then((value) => ({ kind: 'answered', value: value }), (error) => ({ kind: 'refused', error: String(error) })),
            new Promise((resolve) => setTimeout(() => resolve({ kind: 'unanswered' }), ms))]);
          const types = [];
          for (let i = 0; i < 100000; i++)
            types.push({ id: 'type-' + String(i).padStart(6, '0'), actions: [{ id: 'open', title: 'Open' }] });
          const started = Date.now();
          const huge = settle(window.__QUENDA__.invoke('notification:register_action_types', { types: types }), 8000);
          const next = settle(window.__QUENDA__.invoke('notification:list_channels', {}), 3000);
          const seen = { huge: await huge, next: await next, ms: Date.now() - started };
          fetch('/report?' + encodeURIComponent('flood:' + JSON.stringify(seen)));
        })();)";
    open_webapp(webview_record("flood", "Flood Site", site.url("/app"), 400, 500));
    ASSERT_TRUE(invoke("run_eval", {{"label", "qd-search-flood_main"}, {"code", flood}}).ok);
    auto report = site.wait_report("flood:", 30s);
    ASSERT_TRUE(report) << "the site's calls did not settle";
    const Json seen = Json::parse(report->report.substr(6));
    EXPECT_EQ(seen["huge"]["kind"], "refused") << seen.dump();
    EXPECT_NE(seen["huge"]["error"].get<std::string>().find("bytes a page may send at once"), std::string::npos) << seen.dump();
    EXPECT_EQ(seen["next"], (Json{{"kind", "answered"}, {"value", Json::array()}})) << seen.dump();

    // The launcher's own page may send far larger messages; the list is refused by its length.
    auto huge = session->run("main", R"(
        const types = [];
        for (let i = 0; i < 100000; i++)
          types.push({ id: 'type-' + String(i).padStart(6, '0'), actions: [{ id: 'open', title: 'Open' }] });
        return await window.__QUENDA__.invoke('notification:register_action_types', { types: types })
            .then(() => 'kept', (error) => String(error));)", 10s);
    EXPECT_TRUE(huge.ok) << huge.error;
    EXPECT_EQ(huge.value, "too many action types (at most 64)");
    auto next = session->run("main", invoke_script("get_os_type", Json::object()), 5s);
    EXPECT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.value, "Windows");
}

// While a slow site's first page is on its way, the scripts handed to its web view wait for it.
// Handed over again and again (as a toolbar's poll does), each runs once when the page is there,
// in the order in which it was last handed over.
TEST_F(HostTest, ScriptsHandedOverDuringASlowFirstLoadRunOnceEachWhenThePageArrives) {
    site.page("/slow", "<!doctype html><title>Slow</title><body>slow page</body>", 4s);
    const std::string content = "qd-search-slow_main";
    auto opened = invoke("init_remote_webview", {{"webview", webview_record("slow", "Slow Site", site.url("/slow"), 400, 500)},
                                                 {"group", "search"},
                                                 {"enableAccountMulti", false}});
    ASSERT_TRUE(opened.ok) << opened.error;
    const auto hand_over = [&](const std::string& name) {
        auto handed = invoke("run_eval", {{"label", content}, {"code", "(window.__seen = window.__seen || []).push('" + name + "');"}});
        EXPECT_TRUE(handed.ok) << handed.error;
    };
    hand_over("first");
    for (int poll = 0; poll < 12; ++poll) {
        hand_over("style");
        hand_over("page");
        std::this_thread::sleep_for(100ms);
    }
    hand_over("first");
    ASSERT_TRUE(wait_loaded(content)) << "the slow page did not load";
    EXPECT_EQ(probe(content, "document.title"), "Slow");
    EXPECT_EQ(probe(content, "window.__seen"), Json::array({"style", "page", "first"}));
}

TEST_F(HostTest, SecondStartHandsOverAndEndsWithZero) {
    page("main", "window.__handed = []; await window.__QUENDA__.listen('single-instance', (e) => window.__handed.push(e.payload)); return true;");
    auto second = session->run_program(E2E_QUENDA, {"--from-test"}, 30s);
    EXPECT_EQ(second.exit_code, 0) << second.output;
    bool reported = false;
    for (int attempt = 0; attempt < 50 && !reported; ++attempt) {
        for (const auto& line : session->output_lines())
            if (line.find("\"--from-test\"") != std::string::npos) reported = true;
        if (!reported) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(reported) << "the running instance did not report the second start";
    // The pages hear of it too: the second start's arguments and working directory.
    ASSERT_TRUE(session->wait_until("main", "return window.__handed.length === 1;"));
    Json handed = page("main", "return window.__handed[0];");
    EXPECT_EQ(handed["cwd"], session->home().string());
    ASSERT_TRUE(handed["args"].is_array());
    EXPECT_EQ(handed["args"].back(), "--from-test");
}

TEST_F(HostTest, AccountsKeepTheirOwnCookies) {
    site.page("/account", "<!doctype html><title>Account</title><body>account page</body>");
    open_webapp(webview_record("a1", "Alice One", site.url("/account"), 300, 400, "alice"), true);
    open_webapp(webview_record("b1", "Bob One", site.url("/account"), 300, 400, "bob"), true);
    EXPECT_EQ(probe("qd-search-a1_main", "(document.cookie = 'who=alice; max-age=3600; path=/', document.cookie)"),
              Json("who=alice"));
    open_webapp(webview_record("a2", "Alice Two", site.url("/account"), 300, 400, "alice"), true);

    EXPECT_EQ(probe("qd-search-b1_main", "document.cookie"), Json(""));
    EXPECT_EQ(probe("qd-search-a2_main", "document.cookie"), Json("who=alice"));

    std::vector<std::string> directories;
    for (const auto& line : session->output_lines())
        if (line.rfind("data_directory: ", 0) == 0) directories.push_back(line.substr(16));
    ASSERT_EQ(directories.size(), 3u);
    EXPECT_EQ(std::filesystem::path(directories[0]).filename(), "alice");
    EXPECT_EQ(std::filesystem::path(directories[1]).filename(), "bob");
    EXPECT_EQ(directories[2], directories[0]);
    EXPECT_EQ(std::filesystem::path(directories[0]).parent_path().parent_path(), session->home() / "data");
    // Their cookies are kept on disk, in the account's own directory.
    bool kept = false;
    for (int attempt = 0; attempt < 50 && !kept; ++attempt) {
        kept = std::filesystem::exists(std::filesystem::path(directories[0]) / "cookies.sqlite");
        if (!kept) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(kept);
}

TEST_F(HostTest, MouseMovesReachTheMainPageAndEveryToolbarPage) {
    open_webapp(webview_record("mouse", "Mouse Site", site.url("/app"), 300, 400));
    page("qd-search-mouse_toolbar",
         "window.__moves = []; await window.__QUENDA__.listen('mouse_move', (e) => window.__moves.push(e.payload)); return true;");
    // Moves as a device makes them (relative), as the desktop's input listener sees real mice.
    session->run_on_display("xdotool mousemove_relative --sync 30 20");
    session->run_on_display("xdotool mousemove_relative --sync 7 3");
    const std::string location = session->run_on_display("xdotool getmouselocation --shell");
    auto value_of = [&](const std::string& key) {
        auto at = location.find(key + "=");
        return at == std::string::npos ? -1 : std::stoi(location.substr(at + key.size() + 1));
    };
    const std::string last = Json({value_of("X"), value_of("Y")}).dump();
    EXPECT_TRUE(session->wait_until("main", "return JSON.stringify(window.e2e.moves).includes('" + last + "');")) << last;
    EXPECT_TRUE(session->wait_until("qd-search-mouse_toolbar",
                                    "return JSON.stringify(window.__moves).includes('" + last + "');")) << last;
}

// Where the pointer is after each of the moves that XtestPointer::move makes from (x, y).
std::vector<Json> pointer_path(int x, int y, int count, int step, int swing) {
    std::vector<Json> path;
    for (int n = 0; n < count; ++n) {
        x += (n / swing) % 2 == 1 ? -step : step;
        path.push_back(Json::array({x, y}));
    }
    return path;
}

TEST_F(HostTest, EveryPageHearsEveryPointerMoveOnceAndInOrder) {
    const std::vector<std::string> toolbars = {"qd-search-first_toolbar", "qd-search-second_toolbar"};
    open_webapp(webview_record("first", "First Site", site.url("/app"), 300, 400));
    open_webapp(webview_record("second", "Second Site", site.url("/app"), 300, 400));
    for (const auto& toolbar : toolbars)
        page(toolbar, "window.__moves = []; await window.__QUENDA__.listen('mouse_move', (e) => window.__moves.push(e.payload));"
                      " return true;");
    XtestPointer pointer(session->display());
    ASSERT_TRUE(pointer.ok());
    // A warp makes no raw event; the tracker finds the pointer at its new place a moment later.
    pointer.warp(1000, 850);
    ASSERT_TRUE(session->wait_until("main", "return JSON.stringify(window.e2e.moves.at(-1)) === '[1000,850]';"));
    for (const auto& toolbar : toolbars)
        ASSERT_TRUE(session->wait_until(toolbar, "return JSON.stringify(window.__moves.at(-1)) === '[1000,850]';"));
    page("main", "window.e2e.moves.length = 0; return true;");
    for (const auto& toolbar : toolbars) page(toolbar, "window.__moves.length = 0; return true;");

    // A thousand moves a second, as a fast mouse makes them, back and forth over 100 pixels.
    constexpr int moves = 400;
    pointer.move(moves, 1, 100, std::chrono::microseconds(1000));
    ASSERT_TRUE(session->wait_until("main", "return window.e2e.moves.length >= " + std::to_string(moves) + ";"))
        << page("main", "return window.e2e.moves.length;");
    std::this_thread::sleep_for(300ms);  // time for any event too many

    const Json heard = page("main", "return window.e2e.moves;");
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(moves)) << "one event per move, none merged, none extra";
    const auto [x, y] = pointer.position();
    EXPECT_EQ(heard.back(), Json::array({x, y}));
    // In order: each event tells a place the pointer reached with its own move or later, and
    // never one it had left before the event heard just ahead of it.
    const auto path = pointer_path(1000, 850, moves, 1, 100);
    std::size_t reached = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        reached = std::max(reached, i);
        while (reached < path.size() && path[reached] != heard[i]) ++reached;
        ASSERT_LT(reached, path.size()) << "event " << i << " " << heard[i] << " is out of order";
    }
    for (const auto& toolbar : toolbars)
        EXPECT_EQ(page(toolbar, "return window.__moves;"), heard) << toolbar << " heard other events than main";
}

// The own pages' process runs its scripts without the engine's optimising compilers, which the
// engine takes from its environment as the process starts; a site's process, started later by
// the same host, keeps the engine as WebKit sets it up.
TEST_F(HostTest, OnlyTheOwnPagesProcessStartsWithoutTheOptimisingCompilers) {
    open_webapp(webview_record("site", "Local Site", site.url("/app"), 360, 640));
    const auto web = web_processes_of(session->pid());
    ASSERT_EQ(web.size(), 2u) << "the own pages' process and the site's";
    EXPECT_EQ(environment_of(web[0], "JSC_"), std::vector<std::string>{"JSC_useDFGJIT=false"});
    EXPECT_EQ(environment_of(web[1], "JSC_"), std::vector<std::string>{});
}

TEST_F(HostTest, WebappWindowGoesWhereAskedAndScreenSizeIsTheDisplays) {
    Json record = webview_record("placed", "Placed Site", site.url("/app"), 320, 30);
    record["x"] = 50;
    record["y"] = 120;
    open_webapp(record);
    auto window = wait_window("Placed Site");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->x, 50);
    EXPECT_EQ(window->y, 120);
    // A window lower than its toolbar leaves the content web view nothing (not a negative
    // size); made taller, the window shows it again at its full size.
    EXPECT_EQ(probe("qd-search-placed_main", "innerHeight"), Json(0));
    session->run_on_display("xdotool windowsize " + std::to_string(window->id) + " 320 300");
    bool shown = false;
    for (int attempt = 0; attempt < 30 && !shown; ++attempt) {
        shown = probe("qd-search-placed_main", "[innerWidth, innerHeight]") == Json({320, 260});
        if (!shown) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(shown);
    // The primary screen of the test display is 1280 x 900.
    EXPECT_EQ(invoke("get_window_size", Json::object()).value, Json({1280, 900}));
}

TEST_F(HostTest, DeveloperToolsShortcutOpensAndClosesTheInspector) {
    auto inspector_shown = [&] {
        auto facts = find_window(session->display(), "Web Inspector");
        return facts && facts->mapped;
    };
    auto wait_for = [&](bool shown) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (inspector_shown() == shown) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    ASSERT_FALSE(inspector_shown());
    session->run_on_display("xdotool key ctrl+shift+i");
    EXPECT_TRUE(wait_for(true)) << "the inspector did not open";
    session->run_on_display("xdotool key ctrl+shift+i");
    EXPECT_TRUE(wait_for(false)) << "the inspector did not close";
    // Closed, the next press opens it again.
    session->run_on_display("xdotool key ctrl+shift+i");
    EXPECT_TRUE(wait_for(true)) << "the inspector did not open again";
}

TEST_F(HostTest, ZoomKeysZoomTheSiteButNotTheToolbar) {
    open_webapp(webview_record("zoom", "Zoom Site", site.url("/app"), 400, 440));
    auto window = wait_window("Zoom Site");
    ASSERT_TRUE(window);
    auto press_in = [&](int y, const std::string& keys) {
        session->run_on_display("xdotool mousemove " + std::to_string(window->x + 200) + " " +
                                std::to_string(window->y + y) + " click 1");
        std::this_thread::sleep_for(200ms);
        session->run_on_display("xdotool key " + keys);
        std::this_thread::sleep_for(300ms);
    };
    press_in(20, "ctrl+plus");  // the toolbar: no zoom keys
    EXPECT_EQ(page("qd-search-zoom_toolbar", "return innerWidth;"), 400);
    press_in(200, "ctrl+plus");  // the site: 110 %
    EXPECT_EQ(probe("qd-search-zoom_main", "Math.round(400 / innerWidth * 100)"), Json(110));
    press_in(200, "ctrl+0");
    EXPECT_EQ(probe("qd-search-zoom_main", "innerWidth"), Json(400));
}

class KeyboardOnlyHostTest : public HostTest {
protected:
    std::map<std::string, std::string> extra_env() override { return {{"KEYBOARD_ONLY", "1"}}; }
};

TEST_F(KeyboardOnlyHostTest, MouseMovesAreNotSent) {
    session->run_on_display("xdotool mousemove_relative --sync 30 20");
    session->run_on_display("xdotool mousemove_relative --sync 7 3");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(page("main", "return window.e2e.moves.length;"), 0);
}

// Engine options the user starts the program with reach every web process, the own pages' too,
// unchanged.
class EngineOptionsHostTest : public HostTest {
protected:
    std::map<std::string, std::string> extra_env() override { return {{"JSC_useDFGJIT", "true"}}; }
};

TEST_F(EngineOptionsHostTest, TheUsersEngineOptionsWinInEveryWebProcess) {
    open_webapp(webview_record("site", "Local Site", site.url("/app"), 360, 640));
    const auto web = web_processes_of(session->pid());
    ASSERT_EQ(web.size(), 2u);
    for (pid_t pid : web) EXPECT_EQ(environment_of(pid, "JSC_"), std::vector<std::string>{"JSC_useDFGJIT=true"});
}

// A site that tries every way into the launcher from a webapp window, with a notification
// service on a private session bus (so that notifications really go out): nothing of its gets
// through, every message of its is answered, and what the launcher keeps in the notification
// plug-in (its channel, its action type, its open notification) stays as it was.
class HostileSiteTest : public HostTest {
protected:
    std::map<std::string, std::string> extra_env() override { return {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}; }

    notification_tests::PrivateSessionBus bus;
    notification_tests::FakeNotificationService service{bus.address()};
};

TEST_F(HostileSiteTest, NothingOfAHostileSiteReachesTheLauncher) {
    const Json channel = {{"id", "launcher-news"}, {"name", "Launcher news"}};
    ASSERT_TRUE(invoke("notification:create_channel", channel).ok);
    ASSERT_TRUE(invoke("notification:register_action_types",
                       {{"types", {{{"id", "launcher-message"}, {"actions", {{{"id", "open"}, {"title", "Open"}}}}}}}})
                    .ok);
    auto shown = invoke("notification:notify",
                        {{"options", {{"title", "From the launcher"}, {"channelId", "launcher-news"}, {"actionTypeId", "launcher-message"}}}});
    ASSERT_TRUE(shown.ok) << shown.error;
    ASSERT_EQ(service.notify_calls().size(), 1u);

    site.page("/hostile", test_support::read_file(std::string(QUENDA_SOURCE_DIR) + "/e2e/desktop/pages/hostile_site.html"));
    open_webapp(webview_record("hostile", "Hostile Site", site.url("/hostile?launcherNotification=" + shown.value.dump()), 420, 520));
    auto report = site.wait_report("hostile:", 90s);
    ASSERT_TRUE(report) << "the hostile page did not finish";
    const Json seen = Json::parse(report->report.substr(8));
    EXPECT_GE(seen["tried"].get<int>(), 100);
    EXPECT_TRUE(seen["token"].get<bool>()) << "the page did not catch its own token, so its raw tries were not made";
    EXPECT_EQ(seen["through"], Json::array()) << seen.dump(2);
    EXPECT_EQ(seen["unanswered"], Json::array()) << seen.dump(2);

    // The launcher's channel, action type and notification are as they were.
    EXPECT_EQ(invoke("notification:list_channels", Json::object()).value, Json::array({channel}));
    ASSERT_TRUE(invoke("notification:notify", {{"options", {{"title", "Still mine"}, {"actionTypeId", "launcher-message"}}}}).ok);
    const auto calls = service.notify_calls();
    ASSERT_EQ(calls.size(), 2u) << "the site posted a notification of its own: it should have been refused";
    EXPECT_EQ(calls[1].actions, (std::vector<std::string>{"open", "Open"}));
    EXPECT_TRUE(service.close_calls().empty()) << "the site closed the launcher's notification";
    EXPECT_EQ(invoke("notification:get_active", Json::object()).value.size(), 2u);
    // The launcher's own window and page are untouched.
    EXPECT_EQ(page("main", "return document.title;"), "Quenda e2e");
    auto main = find_window(session->display(), "Quenda");
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->mapped);
}

// The routes by which a site's scripts leave its own view: window.open and target=_blank links
// (which the launcher's page script turns into navigation of the site's own view), to the
// launcher's own origin and to a local file, and into the names of the other views. Each leads
// the site's view to an error page at most, which has no bridge of the launcher's own pages;
// window "main", the toolbars and another webapp's view show what they showed, and no window
// is added.
TEST_F(HostileSiteTest, RoutesOutOfTheSitesViewLeadNowhereButAnErrorPageInIt) {
    site.page("/routes", test_support::read_file(std::string(QUENDA_SOURCE_DIR) + "/e2e/desktop/pages/hostile_routes.html"));
    open_webapp(webview_record("bystander", "Bystander Site", site.url("/app?bystander"), 360, 400));
    open_webapp(webview_record("hostile", "Hostile Site", site.url("/app?hostile"), 420, 520));
    const std::string hostile = "qd-search-hostile_main";
    const auto url_of = [&](const std::string& label) {
        auto answer = invoke("get_current_window_url", {{"label", label}});
        return answer.ok ? answer.value : Json("(no answer: " + answer.error + ")");
    };
    // What the view shows, reported to the site at its full address, so that an error page of
    // another origin reports too; with a bridge, whether it is an own page's and what a store
    // call through it gets.
    const auto view_facts = [&](const std::string& label, std::size_t n) -> Json {
        const std::string tag = "facts" + std::to_string(n) + ":";
        const std::string code = "(async () => { const bridge = window.__QUENDA__; let store = 'no bridge';"
                                 " if (bridge) store = await bridge.invoke('store:load', {path: '.quenda.bin'})"
                                 ".then((v) => 'answered ' + JSON.stringify(v), (e) => 'refused ' + e);"
                                 " const facts = {href: location.href, bridge: !!bridge, own: !!(bridge && bridge.listen), store: store,"
                                 " title: document.title, text: document.body ? document.body.innerText.slice(0, 300) : ''};"
                                 " fetch(" + Json(site.url("/report?")).dump() + " + encodeURIComponent(" + Json(tag).dump() +
                                 " + JSON.stringify(facts))); })();";
        if (!invoke("run_eval", {{"label", label}, {"code", code}}).ok) return "(not handed over)";
        auto report = site.wait_report(tag, 5s);
        if (!report) return "(no report)";
        return Json::parse(report->report.substr(tag.size()), nullptr, false);
    };
    const std::vector<std::string> others = {"main", "qd-search-bystander_main", "qd-search-bystander_toolbar",
                                             "qd-search-hostile_toolbar"};
    std::map<std::string, Json> shown;
    for (const auto& label : others) shown[label] = url_of(label);
    const Json windows = invoke("window:get_all_windows", Json::object()).value;

    const std::string own = "quenda://localhost/", own_toolbar = "quenda://localhost/#/toolbar", file = "file:///etc/hostname";
    struct Route {
        std::string route, to, name;
    };
    const std::vector<Route> routes = {
        {"open-blank", own, ""},
        {"open-no-target", own_toolbar, ""},
        {"open-named", own, "main"},
        {"open-named", own_toolbar, "qd-search-bystander_main"},
        {"open-named-features", file, "qd-search-bystander_toolbar"},
        {"open-blank", file, ""},
        {"link-blank", own, ""},
        {"link-blank", file, ""},
        {"link-named", own, "main"},
        {"link-named", file, "qd-search-bystander_main"},
        {"location", own, ""},
        {"location", file, ""},
        {"open-named", site.url("/app?moved"), "qd-search-bystander_main"},
    };
    for (std::size_t n = 0; n < routes.size(); ++n) {
        const Route& route = routes[n];
        SCOPED_TRACE(route.route + " to " + route.to + (route.name.empty() ? "" : " into " + route.name));
        const std::string page = site.url("/routes?n=" + std::to_string(n) + "&route=" + route.route + "&to=" +
                                          percent_encoded(route.to) + "&name=" + route.name);
        ASSERT_TRUE(invoke("nav_to", {{"label", hostile}, {"url", page}}).ok);
        auto taken = site.wait_report("route" + std::to_string(n) + ":", 20s);
        ASSERT_TRUE(taken) << "the site's page did not take its route";
        EXPECT_TRUE(Json::parse(taken->report.substr(taken->report.find(':') + 1))["pageScript"].get<bool>())
            << "the launcher's page script never reached the site";
        std::this_thread::sleep_for(1500ms);

        // What the site's view shows now.
        const Json now = url_of(hostile);
        const Json seen = view_facts(hostile, n);
        // The site's view: at most an error page (of no document, "about:blank") at the address it
        // asked for, or its own page still, when the web view did not follow at all; the site's
        // own address is followed in its own view. Whatever it shows has the site's bridge only.
        ASSERT_TRUE(seen.is_object()) << "the site's view did not tell what it shows: " << seen;
        const bool launcher_or_file = route.to.starts_with("quenda:") || route.to.starts_with("file:");
        if (launcher_or_file) {
            EXPECT_TRUE(now == page || (now == route.to && seen["href"] == "about:blank")) << now << " " << seen;
        } else {
            EXPECT_EQ(now, route.to);
        }
        EXPECT_EQ(seen["own"], false) << seen;
        EXPECT_TRUE(seen["store"].get<std::string>().find("not allowed") != std::string::npos) << seen;
        // The other views and the windows are as they were.
        for (const auto& label : others) EXPECT_EQ(url_of(label), shown[label]) << label;
        EXPECT_EQ(invoke("window:get_all_windows", Json::object()).value, windows);
    }
}

}  // namespace
}  // namespace e2e
