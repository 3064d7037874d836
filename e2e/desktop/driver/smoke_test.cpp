// The desktop backend on its own: own pages served from an asset table, the command bridge,
// events by target, scripts handed over before a page has loaded, and what a remote page may
// reach.

#include <gtest/gtest.h>

#include "desktop_session.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"
#include "test_support/temporary_folder.hpp"

namespace e2e {
namespace {

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session_ready(session)); }
    // TearDown runs after a failed assertion too, so every test leaves "smoke-<test name>.png"
    // showing how it ended; the 300 ms let the last changes reach the screen first.
    void TearDown() override { screenshot_test(session, "smoke", 300ms); }

    // Runs a script that must succeed; its value.
    Json page(const std::string& webview, const std::string& script) { return page_value(session, webview, script); }
    // Every command goes through the page library of webview "main". A failed call marks the test
    // failed inside page_value, and its value is still returned, so the test goes on.
    Json invoke(const std::string& command, const Json& args) { return page("main", invoke_script(command, args)); }

    // An ASSERT inside this void helper returns only from the helper. A window that never loads
    // fails the test, but the caller's next lines still run.
    void open_window(const std::string& label, const std::string& page_path) {
        invoke("open_window", {{"label", label}, {"page", page_path}});
        ASSERT_TRUE(session.wait_until(label, "return document.readyState === 'complete';"));
    }

    // Members are built in declaration order and destroyed in reverse. The site therefore exists
    // before the session starts and outlives it, so pages can reach it for as long as the session
    // runs.
    LocalSite site;
    DesktopSession session{{E2E_SMOKE_HOST, {}, {}}};
};

// The arguments mix an integer, a string, a float and a null in a nested list, so the round trip
// is checked for each JSON kind. The source names the calling page: its kind, window, webview and
// URL.
TEST_F(SmokeTest, CallFromAnOwnPageComesBackWithItsArgumentsAndSource) {
    Json echoed = invoke("echo", {{"a", 1}, {"b", "x"}, {"nested", {1.5, nullptr}}});
    EXPECT_EQ(echoed["args"], (Json{{"a", 1}, {"b", "x"}, {"nested", {1.5, nullptr}}}));
    EXPECT_EQ(echoed["source"]["kind"], "own_page");
    EXPECT_EQ(echoed["source"]["window"], "main");
    EXPECT_EQ(echoed["source"]["webview"], "main");
    EXPECT_EQ(echoed["source"]["url"], "quenda://localhost/index.html");
}

// The second window is opened first so that its metadata can be compared with main's. The
// assignment to invoke is wrapped in try because a locked property may throw; either way the check
// is that invoke is still a function.
TEST_F(SmokeTest, PageLibraryKnowsItsPlaceAndTakesPluginModules) {
    open_window("second", "second.html");
    EXPECT_EQ(page("main", "return window.__QUENDA__.metadata;"),
              (Json{{"currentWindow", {{"label", "main"}}}, {"currentWebview", {{"label", "main"}, {"windowLabel", "main"}}}}));
    EXPECT_EQ(page("second", "return window.__QUENDA__.metadata.currentWindow.label;"), "second");
    EXPECT_EQ(page("main", "return window.__QUENDA__.probe.attached;"), true);
    // The library's own functions stay what they are.
    EXPECT_EQ(page("main", "try { window.__QUENDA__.invoke = null; } catch (e) {} return typeof window.__QUENDA__.invoke;"),
              "function");
}

TEST_F(SmokeTest, AnswersAreDataNeverScript) {
    // Texts that would break out of a string literal come back unchanged and run nothing.
    const std::string tricky = "</script>'\"); window.__injected = true; //\u2028\\";
    EXPECT_EQ(invoke("echo", {{"text", tricky}})["args"]["text"], tricky);
    EXPECT_EQ(page("main", "return window.__injected === undefined;"), true);
}

// The library writes the arguments of a frozen plain object of plain values once; whatever can
// still change by the next call (a nested list, a getter, an element of a frozen list, an open
// object) goes as it is at each call.
TEST_F(SmokeTest, ArgumentsGoAsTheyAreAtEachCallAlsoWhenTheSameObjectIsSentAgain) {
    // Five kinds of argument are sent, then changed, then sent again. Only `fixed` cannot change:
    // the pushed list item, the getter's counter, the frozen list's inner object and the open
    // object must all show their new values in the second echo.
    Json sent = page("main", R"(
        const echo = async (args) => (await window.__QUENDA__.invoke('echo', args)).args;
        let counter = 1;
        const fixed = Object.freeze({ text: 'same', n: 1 });
        const nested = Object.freeze({ list: [1] });
        const getter = Object.freeze({ get value() { return counter; } });
        const list = Object.freeze([{ x: 1 }]);
        const open = { a: 1 };
        const first = [await echo(fixed), await echo(nested), await echo(getter), await echo(list), await echo(open)];
        nested.list.push(2);
        counter = 2;
        list[0].x = 2;
        open.a = 2;
        const second = [await echo(fixed), await echo(nested), await echo(getter), await echo(list), await echo(open)];
        return { first: first, second: second };)");
    EXPECT_EQ(sent["first"], Json::parse(R"([{"text":"same","n":1},{"list":[1]},{"value":1},[{"x":1}],{"a":1}])"));
    EXPECT_EQ(sent["second"], Json::parse(R"([{"text":"same","n":1},{"list":[1,2]},{"value":2},[{"x":2}],{"a":2}])"));
}

TEST_F(SmokeTest, BytesTravelAsRawBytes) {
    // A Uint8Array comes back under "bytes" as numbers. The values 0 and 255 cover both ends of a
    // byte.
    Json echoed = page("main", "return await window.__QUENDA__.invoke('echo', new Uint8Array([0, 1, 255]));");
    EXPECT_EQ(echoed["bytes"], (Json{0, 1, 255}));
}

TEST_F(SmokeTest, FailedCallsRejectWithTheirText) {
    struct Case {
        std::string call;
        std::string rejection;
    };
    const Case cases[] = {
        {"window.__QUENDA__.invoke('no_such_command', {})", "Command no_such_command not found"},
        {"window.__QUENDA__.invoke('url', {label: 'nowhere'})", "no web view"},
    };
    for (const auto& c : cases) {
        // A call that resolves returns 'resolved', which can never equal a rejection text. The
        // catch returns the rejection value itself, so it must match the text exactly.
        Json outcome = page("main", "try { await " + c.call + "; return 'resolved'; } catch (e) { return e; }");
        EXPECT_EQ(outcome, c.rejection) << c.call;
    }
}

TEST_F(SmokeTest, OwnOriginServesTheTableWithItsFallbacks) {
    // The title comes from the asset table. A path missing from the table gets the entry page back
    // instead of an error, which is why the fetch of /no/such/page finds the entry page's text.
    EXPECT_EQ(page("main", "return document.title;"), "Smoke entry");
    // A module script runs only when it comes with a script content type.
    EXPECT_EQ(page("main", "return window.__moduleLoaded === true;"), true);
    EXPECT_EQ(page("main", "return (await (await fetch('/second.html')).text()).includes('second page');"), true);
    EXPECT_EQ(page("main", "return (await (await fetch('/no/such/page')).text()).includes('smoke entry page');"), true);
    // Another host of the scheme is no origin of the application: its request fails (and ends).
    EXPECT_EQ(page("main", "try { await fetch('quenda://elsewhere/index.html'); return 'served'; } catch (e) { return 'failed'; }"),
              "failed");
}

TEST_F(SmokeTest, FramesWithoutThePageLibraryCannotCallInThePagesName) {
    // A sandboxed frame (an origin of its own) inside an own page posts to the host directly.
    const std::string script = R"(
        const outcome = new Promise((resolve) => window.addEventListener('message', (e) => resolve(e.data)));
        const frame = document.createElement('iframe');
        frame.setAttribute('sandbox', 'allow-scripts');
        frame.srcdoc = `<script>
            const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quenda;
            if (!handler) parent.postMessage('no handler', '*');
            else handler.postMessage({ t: 'guessed', c: 'echo', a: '{}' })
                .then((text) => parent.postMessage(text, '*'), (e) => parent.postMessage('error ' + e, '*'));
        </scr` + `ipt>`;
        document.body.appendChild(frame);
        return await outcome;)";
    Json outcome = page("main", script);
    ASSERT_TRUE(outcome.is_string());
    // If the sandboxed frame sees no handler at all, there is nothing more to check. Otherwise its
    // answer must be JSON with ok false and an error mentioning "refused"; the default of true
    // makes a missing "ok" field fail.
    if (outcome != "no handler") {
        Json answer = Json::parse(outcome.get<std::string>(), nullptr, false);
        EXPECT_EQ(answer.value("ok", true), false) << outcome;
        EXPECT_NE(answer.value("error", std::string()).find("refused"), std::string::npos) << outcome;
    }
}

// Each page has three listeners: no target, target "main" and target "second". An untargeted event
// reaches every listener in both pages; an event targeted at X reaches only the listeners with no
// target or target X, in every page. After main's 'any' listener is removed, only that one
// listener falls silent.
TEST_F(SmokeTest, EventsReachListenersByTheirTarget) {
    open_window("second", "second.html");
    const std::string listen = R"(
        window.__got = [];
        const add = (tag, options) => window.__QUENDA__.listen('ping', (e) => window.__got.push(tag + ':' + e.payload), options);
        window.__unlisten = await add('any');
        await add('to-main', { target: 'main' });
        await add('to-second', { target: 'second' });
        return true;)";
    page("main", listen);
    page("second", listen);

    auto emit = [&](Json args, const std::string& payload) {
        args["event"] = "ping";
        args["payload"] = payload;
        invoke("emit", args);
    };
    emit(Json::object(), "all");
    emit({{"target", "main"}}, "main");
    emit({{"target", "second"}}, "second");
    page("main", "window.__unlisten(); return true;");
    emit(Json::object(), "after");

    // Delivery is asynchronous. Waiting for the last expected entry in each page, before comparing
    // the whole lists, avoids reading a list that is still growing.
    ASSERT_TRUE(session.wait_until("main", "return window.__got.includes('to-second:after');"));
    ASSERT_TRUE(session.wait_until("second", "return window.__got.includes('any:after');"));
    Json expected_main = {"any:all", "to-main:all", "to-second:all", "any:main", "to-main:main",
                          "any:second", "to-second:second", "to-main:after", "to-second:after"};
    Json expected_second = {"any:all", "to-main:all", "to-second:all", "any:main", "to-main:main",
                            "any:second", "to-second:second", "any:after", "to-main:after", "to-second:after"};
    EXPECT_EQ(page("main", "return window.__got;"), expected_main);
    EXPECT_EQ(page("second", "return window.__got;"), expected_second);
}

// Trace of the batch: event 2 adds the late listener, which is not called for 2 itself but hears
// 3. Event 3 removes the b listener, so event 4 is heard by nobody. Event 5 targets "second", so
// the main-targeted m misses it while a and late hear it. Event 6 reaches all three.
TEST_F(SmokeTest, EventsThatTravelTogetherAreHeardOneByOne) {
    // A listener added by one event's handler hears the events after it, also those of the same
    // batch; one removed by a handler hears none after it.
    page("main", R"(
        window.__got = [];
        const listen = window.__QUENDA__.listen;
        let unlistenB;
        await listen('a', (e) => {
            window.__got.push('a:' + e.payload);
            if (e.payload === 2) listen('a', (late) => window.__got.push('late:' + late.payload));
            if (e.payload === 3) unlistenB();
        });
        await listen('a', (e) => window.__got.push('m:' + e.payload), { target: 'main' });
        unlistenB = await listen('b', (e) => window.__got.push('b:' + e.payload));
        return true;)");
    // Each entry reads as event name, target (null for everyone) and payload; the expected list in
    // the next assertion bears this order out.
    invoke("emit", {{"events", {{"a", nullptr, 1}, {"a", nullptr, 2}, {"a", nullptr, 3}, {"b", nullptr, 4},
                                {"a", "second", 5}, {"a", nullptr, 6}}}});
    ASSERT_TRUE(session.wait_until("main", "return window.__got.includes('late:6');"));
    EXPECT_EQ(page("main", "return window.__got;"),
              (Json{"a:1", "m:1", "a:2", "m:2", "a:3", "m:3", "late:3", "a:5", "late:5", "a:6", "m:6", "late:6"}));
}

TEST_F(SmokeTest, AnEventAPageEmitsIsHeardBeforeItsEmitSettles) {
    // The events travel apart from the answers to the pages' calls; they must still come first.
    open_window("second", "second.html");
    const std::string listen = R"(
        window.__got = [];
        await window.__QUENDA__.listen('ping', (e) => window.__got.push(e.payload));
        return true;)";
    page("main", listen);
    page("second", listen);
    // Each emit is awaited before the count is read. A count equal to i at step i means event i
    // reached the listener before its emit settled, for all 20 rounds.
    EXPECT_EQ(page("main", R"(
        const heard = [];
        for (let i = 1; i <= 20; ++i) {
            await window.__QUENDA__.invoke('emit', { event: 'ping', payload: i });
            heard.push(window.__got.length);
        }
        return heard;)"),
              (Json{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    // The other page is not tied to main's awaits, so it is waited on. It must still receive the
    // 20 events in order.
    ASSERT_TRUE(session.wait_until("second", "return window.__got.length === 20;"));
    EXPECT_EQ(page("second", "return window.__got;"),
              (Json{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(SmokeTest, WhatAListenerLeavesForLaterRunsRightAfterTheEvent) {
    // The page hears the event and does nothing else: the promise work its listener starts must
    // still go on at once, not when the page next has something to do.
    open_window("second", "second.html");
    // The listener does nothing itself; the fetch happens only in a promise reaction. The 3 s wait
    // for "heard:7" fails if that reaction is left pending until the page next has work.
    page("main", "await window.__QUENDA__.listen('ping', (e) => Promise.resolve(e.payload).then((p) => fetch('" +
                     site.url("/report?heard:") + "' + p))); return true;");
    page("second", "await window.__QUENDA__.invoke('emit', { event: 'ping', payload: 7, after_ms: 500 }); return true;");
    auto report = site.wait_report("heard:", 3s);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->report, "heard:7");
}

TEST_F(SmokeTest, ARemotePageHearsNoEventsWhateverItAddsToItsChannel) {
    site.page("/remote", "<!doctype html><title>Remote</title><body>remote site</body>");
    invoke("open_window", {{"label", "web"}});
    invoke("add_view", {{"window", "web"}, {"label", "web_main"}, {"url", site.url("/remote")}, {"y", 40}});
    // What the own pages' delivery looks for, put in place by the site itself.
    invoke("eval", {{"label", "web_main"},
                    {"code", "window.__QUENDA__.__deliver = (text) => fetch('/report?' + encodeURIComponent('heard:' + text));"
                             "fetch('/report?ready');"}});
    // The ready report proves the planted __deliver exists before any event is sent.
    ASSERT_TRUE(site.wait_report("ready", 15s));
    page("main", "window.__got = []; await window.__QUENDA__.listen('ping', (e) => window.__got.push(e.payload)); return true;");
    // The events go untargeted, to the remote view's label and to its window's label. Main's
    // untargeted listener hears all three; waiting for that first means a missing "heard:" report
    // is not just a late one.
    for (const Json& target : {Json(nullptr), Json("web_main"), Json("web")}) {
        Json args = {{"event", "ping"}, {"payload", 1}};
        if (!target.is_null()) args["target"] = target;
        invoke("emit", args);
    }
    ASSERT_TRUE(session.wait_until("main", "return window.__got.length === 3;"));
    EXPECT_FALSE(site.wait_report("heard:", 1s));
}

// The smoke host copied where no page-events module lies beside it, as after an install that
// lost it: the pages get their events by script calls.
class SmokeTestWithoutThePageModule : public ::testing::Test {
protected:
    // copy_file with default options fails if the target exists, so each fixture needs its own new
    // folder. The copy is the smoke host with nothing beside it.
    static std::filesystem::path copied(const test_support::TemporaryFolder& folder) {
        const auto program = folder.path() / "quenda_smoke_host";
        std::filesystem::copy_file(E2E_SMOKE_HOST, program);
        return program;
    }

    // The folder is declared before the session, so it already exists when copied(folder) runs in
    // the session's initializer.
    test_support::TemporaryFolder folder{"quenda-smoke-alone"};
    DesktopSession session{{copied(folder), {}, {}}};
};

TEST_F(SmokeTestWithoutThePageModule, EveryPageStillHearsEveryEventInOrder) {
    ASSERT_TRUE(session_ready(session));
    page_value(session, "main", invoke_script("open_window", {{"label", "second"}, {"page", "second.html"}}));
    ASSERT_TRUE(session.wait_until("second", "return document.readyState === 'complete';"));
    const std::string listen = R"(
        window.__got = [];
        await window.__QUENDA__.listen('ping', (e) => window.__got.push(e.payload));
        return true;)";
    page_value(session, "main", listen);
    page_value(session, "second", listen);
    // The middle event targets "second", yet main's untargeted listener must still hear it. Both
    // pages must end with 1, 2, 3.
    page_value(session, "main",
               invoke_script("emit", {{"events", {{"ping", nullptr, 1}, {"ping", "second", 2}, {"ping", nullptr, 3}}}}));
    for (const char* label : {"main", "second"}) {
        ASSERT_TRUE(session.wait_until(label, "return window.__got.length === 3;")) << label;
        EXPECT_EQ(page_value(session, label, "return window.__got;"), (Json{1, 2, 3})) << label;
    }
}

TEST_F(SmokeTest, ScriptHandedOverBeforeTheFirstLoadIsNotLost) {
    open_window("second", "second.html");
    // The value is read right after the second window reports a complete document. It must already
    // be 1.
    EXPECT_EQ(page("second", "return window.__early;"), 1);
}

TEST_F(SmokeTest, RemotePageGetsOnlyTheNotificationChannel) {
    site.page("/remote", "<!doctype html><title>Remote</title><body>remote site</body>");
    invoke("open_window", {{"label", "web"}});
    invoke("add_view", {{"window", "web"},
                        {"label", "web_main"},
                        {"url", site.url("/remote")},
                        {"initScript", "document.documentElement.dataset.init = 'ran';"},
                        {"y", 40},
                        {"width", 300},
                        {"height", 200}});
    const std::string probe = R"(
        const report = (text) => fetch('/report?' + encodeURIComponent(text));
        const attempt = (command) => window.__QUENDA__.invoke(command, {label: 'web_main', code: '1'})
            .then(() => 'resolved', (e) => String(e));
        Promise.all([attempt('echo'), attempt('run_eval'), attempt('eval'), attempt('notification:is_permission_granted')])
            .then((outcomes) => report('probe:' + JSON.stringify({
                outcomes, listen: typeof window.__QUENDA__.listen, init: document.documentElement.dataset.init,
                width: window.innerWidth, height: window.innerHeight })));)";
    // The probe runs in the remote page and reports through the site. echo, run_eval and eval must
    // each be refused with "not allowed"; the notification command gets past the grants and fails
    // only because nothing handles it.
    invoke("eval", {{"label", "web_main"}, {"code", probe}});
    auto report = site.wait_report("probe:", 15s);
    ASSERT_TRUE(report) << "the remote page did not report";
    // The substr(6) drops the six characters of "probe:" before parsing.
    Json seen = Json::parse(report->report.substr(6));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(seen["outcomes"][i].get<std::string>().find("not allowed"), std::string::npos) << seen["outcomes"][i];
    // The notification operations pass the grants (here no plug-in answers them).
    EXPECT_EQ(seen["outcomes"][3], "Command notification:is_permission_granted not found");
    EXPECT_EQ(seen["listen"], "undefined");
    EXPECT_EQ(seen["init"], "ran");
    // innerWidth and innerHeight must equal the width and height given to add_view.
    EXPECT_EQ(seen["width"], 300);
    EXPECT_EQ(seen["height"], 200);
    EXPECT_EQ(invoke("url", {{"label", "web_main"}}), site.url("/remote"));
}

TEST_F(SmokeTest, UserAgentIsPassedOnUnchanged) {
    struct Case {
        std::string label;
        std::optional<std::string> user_agent;
    };
    const Case cases[] = {{"given", "QuendaTest/1.0 (probe)"}, {"empty", ""}};
    invoke("open_window", {{"label", "web"}});
    for (const auto& c : cases) {
        site.page("/ua-" + c.label, "<!doctype html><body>ua</body>");
        Json args{{"window", "web"}, {"label", "web_" + c.label}, {"url", site.url("/ua-" + c.label)}};
        if (c.user_agent) args["userAgent"] = *c.user_agent;
        invoke("add_view", args);
    }
    // The site's request log is polled up to 150 times, 100 ms apart (about 15 s). "(no request)"
    // makes a view that never loaded visible in the failure message.
    auto seen = [&](const std::string& path) -> std::string {
        for (int attempt = 0; attempt < 150; ++attempt) {
            for (const auto& request : site.requests())
                if (request.path == path) return request.user_agent;
            std::this_thread::sleep_for(100ms);
        }
        return "(no request)";
    };
    EXPECT_EQ(seen("/ua-given"), "QuendaTest/1.0 (probe)");
    // WebKit takes an empty user agent as its own default.
    EXPECT_NE(seen("/ua-empty").find("AppleWebKit"), std::string::npos);
}

}  // namespace
}  // namespace e2e
