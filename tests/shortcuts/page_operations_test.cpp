// The global-shortcut plug-in's page operations on the headless backend: what a page registers
// reaches that page and the host's handler, what it removes stops, and what cannot be held is
// refused with a reason.

#include <gtest/gtest.h>

#include <thread>

#include "core/app_state.hpp"
#include "shortcut_app.hpp"

namespace shortcut_test {
namespace {

using platform::Json;
using platform::ShortcutState;
using Strings = std::vector<std::string>;

using PageOperations = ShortcutApp;

// Each case starts a fresh app, registers the page's text on channel "c1" from the main page, and
// checks the grab, both page reports and both handler reports. The grabbed list always begins with
// "Control+Shift+KeyI", the start-up shortcut that start() registers before any page call, so the
// page's combination comes second. Page reports carry the text as the page spelt it. The handler
// sees the canonical text. Both carry the id of the canonical combination.
TEST_F(PageOperations, ARegisteredShortcutReportsPressAndReleaseToItsPageAndToTheHostHandler) {
    struct Case {
        const char* text;       // as the page registers it
        const char* canonical;  // the combination the system grabs
        bool toggles_devtools;
    } cases[] = {
        {"Alt+F", "Alt+KeyF", false},
        {"CommandOrControl+Shift+K", "Control+Shift+KeyK", false},
        {"Option+F", "Alt+KeyF", false},
        // Any shortcut with Control, Shift and the key I also opens the developer tools.
        {"Control+Shift+Alt+I", "Control+Alt+Shift+KeyI", true},
    };
    // Resetting app_ and clearing reports_ at the end of each pass lets start() run again with
    // nothing held and no handler reports left from the previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        start();
        ASSERT_TRUE(register_from("main", c.text, "c1").resolved);
        EXPECT_EQ(backend().grabbed_shortcuts(), (Strings{"Control+Shift+KeyI", c.canonical}));

        press_and_release(c.canonical);
        EXPECT_EQ(page_reports("main", "c1"),
                  (std::vector<Json>{report(c.text, c.canonical, "Pressed"), report(c.text, c.canonical, "Released")}));
        // The id comes from parsing the canonical text, so "Option+F" and "Alt+F" both expect the
        // id of "Alt+KeyF".
        auto id = shortcut(c.canonical).id();
        EXPECT_EQ(handler_reports(), (std::vector<HandlerReport>{{c.canonical, ShortcutState::pressed, id},
                                                                 {c.canonical, ShortcutState::released, id}}));
        // Only the last case's combination holds Control, Shift and I. The handler passes every
        // report on to on_devtools_shortcut, and after one press and release the tools are open
        // and stay open.
        EXPECT_EQ(devtools_open(), c.toggles_devtools);
        app_.reset();
        reports_.clear();
    }
}

TEST_F(PageOperations, AListRegistersEveryShortcutUnderOneChannelAndEachReportNamesItsOwnText) {
    start();
    // A list grabs each combination in list order after the start-up shortcut, and all of them
    // report on the one channel "service".
    ASSERT_TRUE(register_from("main", Json::array({"Alt+F", "Alt+H", "Alt+D", "Alt+W"}), "service").resolved);
    EXPECT_EQ(backend().grabbed_shortcuts(), (Strings{"Control+Shift+KeyI", "Alt+KeyF", "Alt+KeyH", "Alt+KeyD", "Alt+KeyW"}));
    // Only presses are sent, Alt+W before Alt+H, so the page gets exactly two reports in that
    // order, each naming its own text rather than the whole list.
    backend().press_shortcut(shortcut("Alt+W"), ShortcutState::pressed);
    backend().press_shortcut(shortcut("Alt+H"), ShortcutState::pressed);
    EXPECT_EQ(page_reports("main", "service"),
              (std::vector<Json>{report("Alt+W", "Alt+KeyW", "Pressed"), report("Alt+H", "Alt+KeyH", "Pressed")}));
    EXPECT_FALSE(devtools_open());
}

// Both pages listen without a target, so the checks below show that a report is addressed to the
// page that registered it and is not sent to every listener.
TEST_F(PageOperations, EachPageGetsOnlyTheReportsOfWhatItRegistered) {
    start();
    auto toolbar = open_toolbar_page("qd-search-bing");
    ASSERT_TRUE(register_from("main", "Alt+F", "main-channel").resolved);
    ASSERT_TRUE(register_from(toolbar, "Alt+G", "toolbar-channel").resolved);
    press_and_release("Alt+G");
    EXPECT_TRUE(page_reports("main", "main-channel").empty());
    EXPECT_EQ(page_reports(toolbar, "toolbar-channel").size(), 2u);
    // Every delivery the backend made went to the toolbar's web view, none to "main".
    for (const auto& delivery : backend().deliveries()) EXPECT_EQ(delivery.target, std::optional<std::string>(toolbar));
}

TEST_F(PageOperations, UnregisterStopsTheReportsOfThoseShortcutsOnly) {
    start();
    ASSERT_TRUE(register_from("main", Json::array({"Alt+F", "Alt+H", "Alt+D"}), "c1").resolved);
    // Unregister takes one text or a list, and a successful call resolves with null.
    auto removed = call("unregister", {{"shortcuts", "Alt+F"}});
    ASSERT_TRUE(removed.resolved) << removed.message;
    EXPECT_EQ(removed.value, nullptr);
    ASSERT_TRUE(call("unregister", {{"shortcuts", Json::array({"Alt+D"})}}).resolved);
    EXPECT_EQ(backend().grabbed_shortcuts(), (Strings{"Control+Shift+KeyI", "Alt+KeyH"}));

    // A report that was already on its way when the shortcut went reaches nobody.
    platform::detail::deliver_shortcut_event(handle_.state(), shortcut("Alt+F"), ShortcutState::pressed);
    // Only Alt+H is still grabbed, and the Alt+F event injected above added nothing. The handler
    // count of 2 is therefore Alt+H's press and release alone.
    press_and_release("Alt+H");
    EXPECT_EQ(page_reports("main", "c1"),
              (std::vector<Json>{report("Alt+H", "Alt+KeyH", "Pressed"), report("Alt+H", "Alt+KeyH", "Released")}));
    EXPECT_EQ(handler_reports().size(), 2u);

    EXPECT_FALSE(call("is_registered", {{"shortcut", "Alt+F"}}).value.get<bool>());
    // Registered again, it reports again.
    ASSERT_TRUE(register_from("main", "Alt+F", "c2").resolved);
    // The new channel "c2" receives both reports of the combination that was removed and then held
    // again.
    press_and_release("Alt+F");
    EXPECT_EQ(page_reports("main", "c2").size(), 2u);
}

// Refusal is all or nothing: Alt+F, which is held, is kept because Alt+Q in the same list is not.
// The message names the text that is not held.
TEST_F(PageOperations, UnregisterRefusesAShortcutThatIsNotHeldAndThenRemovesNothing) {
    start();
    ASSERT_TRUE(register_from("main", Json::array({"Alt+F", "Alt+H"}), "c1").resolved);
    auto refused = call("unregister", {{"shortcuts", Json::array({"Alt+F", "Alt+Q"})}});
    EXPECT_FALSE(refused.resolved);
    EXPECT_EQ(refused.message, "shortcut `Alt+Q` is not registered");
    EXPECT_EQ(backend().grabbed_shortcuts(), (Strings{"Control+Shift+KeyI", "Alt+KeyF", "Alt+KeyH"}));
    // An unparsable text is refused with the parser's own message, so the test compares against
    // parse_shortcut instead of a fixed string.
    auto unparsable = call("unregister", {{"shortcuts", "Alt+"}});
    EXPECT_EQ(unparsable.message, platform::parse_shortcut("Alt+").error());
}

TEST_F(PageOperations, UnregisterAllRemovesEveryShortcutIncludingTheDeveloperToolsOne) {
    // With host_setup, setup_app registers the plug-in itself. The start-up shortcut then drives
    // the host's developer-tools handler, and handler_reports stays empty. Each press and release
    // below toggles the tools: the first opens them, the second closes them.
    start({}, /*host_setup=*/true);
    press_and_release("Control+Shift+I");
    ASSERT_TRUE(devtools_open());
    press_and_release("Control+Shift+I");
    ASSERT_FALSE(devtools_open());

    auto toolbar = open_toolbar_page("qd-search-bing");
    ASSERT_TRUE(register_from(toolbar, "Alt+G", "t").resolved);
    // Called from main, unregister_all also removes the toolbar page's Alt+G and the start-up
    // shortcut, leaving no grab at all.
    auto cleared = call("unregister_all", Json::object());
    ASSERT_TRUE(cleared.resolved) << cleared.message;
    EXPECT_EQ(cleared.value, nullptr);
    EXPECT_TRUE(backend().grabbed_shortcuts().empty());
    EXPECT_FALSE(call("is_registered", {{"shortcut", "Control+Shift+I"}}).value.get<bool>());

    // Once the start-up shortcut is gone, neither a press through the backend nor an event handed
    // straight to the app state reopens the tools.
    press_and_release("Control+Shift+I");
    platform::detail::deliver_shortcut_event(handle_.state(), shortcut("Control+Shift+I"), ShortcutState::pressed);
    EXPECT_FALSE(devtools_open());

    // What the main page's shortcut service does next: its four defaults, one at a time.
    const Strings defaults{"Alt+F", "Alt+H", "Alt+D", "Alt+W"};
    // The channel name takes the key after "Alt+": "Alt+F" gives "slot-F".
    for (const auto& text : defaults) ASSERT_TRUE(register_from("main", text, "slot-" + text.substr(4)).resolved) << text;
    // The start-up shortcut no longer heads the list, since unregister_all removed it.
    EXPECT_EQ(backend().grabbed_shortcuts(), (Strings{"Alt+KeyF", "Alt+KeyH", "Alt+KeyD", "Alt+KeyW"}));
    for (const auto& text : defaults) {
        press_and_release(text);
        EXPECT_EQ(page_reports("main", "slot-" + text.substr(4)).size(), 2u) << text;
    }
    EXPECT_FALSE(devtools_open());
    // Chosen as an interface shortcut, Control+Shift+I opens the developer tools again.
    ASSERT_TRUE(register_from("main", "Control+Shift+I", "slot-I").resolved);
    // Held again through a page, the combination reaches the plug-in-wide handler, which opens the
    // tools. The toggle follows the combination, not who registered it.
    press_and_release("Control+Shift+I");
    EXPECT_TRUE(devtools_open());
}

// Texts are parsed before the lookup, so "ctrl+shift+KeyI" and "Control+Shift+I" both find the
// start-up combination.
TEST_F(PageOperations, IsRegisteredAnswersForTheCombinationWhateverItsSpelling) {
    start();
    struct Case {
        const char* text;
        bool held;
    } cases[] = {
        {"Control+Shift+I", true},  // the start-up shortcut
        {"ctrl+shift+KeyI", true},
        {"Alt+F", false},
    };
    for (const auto& c : cases) {
        auto answer = call("is_registered", {{"shortcut", c.text}});
        ASSERT_TRUE(answer.resolved) << c.text << ": " << answer.message;
        EXPECT_EQ(answer.value, Json(c.held)) << c.text;
    }
    ASSERT_TRUE(register_from("main", "Alt+F", "c1").resolved);
    EXPECT_EQ(call("is_registered", {{"shortcut", "alt+f"}}).value, Json(true));
    // An extra modifier makes a different combination, which is not held.
    EXPECT_EQ(call("is_registered", {{"shortcut", "Alt+Shift+F"}}).value, Json(false));
    // An unknown modifier makes the query fail with the parser's message instead of answering
    // false.
    EXPECT_EQ(call("is_registered", {{"shortcut", "Foo+F"}}).message, platform::parse_shortcut("Foo+F").error());
}

TEST_F(PageOperations, RegisterRefusesWhatCannotBeHeldAndKeepsNothingOfARefusedList) {
    platform::headless::TestApp::Options options;
    // The headless backend treats Alt+KeyT as grabbed elsewhere, so grabbing it fails.
    options.taken_shortcuts = {"Alt+KeyT"};  // held by another program
    struct Case {
        const char* name;
        Json shortcuts;
        std::string error;  // the whole rejection text, or the start of it
    } cases[] = {
        {"ends in a plus", "Alt+", platform::parse_shortcut("Alt+").error()},
        {"unknown modifier", "Foo+F", platform::parse_shortcut("Foo+F").error()},
        {"empty", "", platform::parse_shortcut("").error()},
        {"one bad text in a list", Json::array({"Alt+F", "Alt+Nope"}), platform::parse_shortcut("Alt+Nope").error()},
        {"held by another program", "Alt+T", "cannot register `Alt+T`: shortcut Alt+KeyT is held by another program"},
        {"held by another program, after others of the list",
         Json::array({"Alt+F", "Alt+H", "Alt+T"}), "cannot register `Alt+T`: "},
        {"the start-up shortcut", "Control+Shift+I", "shortcut `Control+Shift+I` is already registered"},
        {"twice in one list", Json::array({"Alt+F", "alt+f"}), "shortcut `alt+f` is already registered"},
    };
    start(options);
    // After every refused case only the start-up shortcut is grabbed. Even a list that fails at
    // its third entry keeps none of the two before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = register_from("main", c.shortcuts, "c1");
        EXPECT_FALSE(answer.resolved);
        // Comparing only a prefix lets a case give just the start of a message whose end it does
        // not fix.
        EXPECT_EQ(answer.message.substr(0, c.error.size()), c.error) << answer.message;
        // An empty expected text would match any message by prefix, so each case must give one.
        EXPECT_FALSE(c.error.empty());
        EXPECT_EQ(backend().grabbed_shortcuts(), Strings{"Control+Shift+KeyI"});
    }
    // Held already by this program, for another page or the same one: the first keeps it.
    ASSERT_TRUE(register_from("main", "Alt+F", "first").resolved);
    // The same combination is refused on another channel too, and the first channel keeps getting
    // the reports.
    auto again = register_from("main", "Alt+F", "second");
    EXPECT_EQ(again.message, "shortcut `Alt+F` is already registered");
    press_and_release("Alt+F");
    EXPECT_EQ(page_reports("main", "first").size(), 2u);
    EXPECT_TRUE(page_reports("main", "second").empty());
    EXPECT_EQ(backend().grabbed_shortcuts(), (Strings{"Control+Shift+KeyI", "Alt+KeyF"}));
}

// The messages come from the command bridge's argument checks: missing keys, wrong JSON types, and
// a handler that is not a channel id.
TEST_F(PageOperations, ArgumentsOfTheWrongKindAreRefusedWithTheBridgesTexts) {
    start();
    struct Case {
        const char* operation;
        Json args;
        std::string error;
    } cases[] = {
        {"register", {{"shortcuts", "Alt+F"}},
         "invalid args `handler` for command `global-shortcut:register`: command global-shortcut:register missing "
         "required key handler"},
        {"register", {{"handler", "c1"}},
         "invalid args `shortcuts` for command `global-shortcut:register`: command global-shortcut:register missing "
         "required key shortcuts"},
        {"register", {{"shortcuts", 5}, {"handler", "c1"}},
         "invalid args `shortcuts` for command `global-shortcut:register`: invalid type: integer `5`, expected a "
         "shortcut text or a list of shortcut texts"},
        {"register", {{"shortcuts", Json::array({"Alt+F", true})}, {"handler", "c1"}},
         "invalid args `shortcuts` for command `global-shortcut:register`: invalid type: boolean `true`, expected a "
         "shortcut text or a list of shortcut texts"},
        // The channel id becomes part of an event name.
        {"register", {{"shortcuts", "Alt+F"}, {"handler", "a'); alert(1); ('"}},
         "invalid args `handler` for command `global-shortcut:register`: invalid value: string \"a'); alert(1); ('\", "
         "expected a channel id (a non-negative integer, or letters, digits, - and _)"},
        {"register", {{"shortcuts", "Alt+F"}, {"handler", -1}},
         "invalid args `handler` for command `global-shortcut:register`: invalid value: integer `-1`, expected a "
         "channel id (a non-negative integer, or letters, digits, - and _)"},
        {"is_registered", {{"shortcut", Json::array({"Alt+F"})}},
         "invalid args `shortcut` for command `global-shortcut:is_registered`: invalid type: sequence, expected a string"},
        {"unregister", Json::object(),
         "invalid args `shortcuts` for command `global-shortcut:unregister`: command global-shortcut:unregister "
         "missing required key shortcuts"},
    };
    for (const auto& c : cases) {
        auto answer = call(c.operation, c.args);
        EXPECT_FALSE(answer.resolved) << c.operation << " " << c.args.dump();
        EXPECT_EQ(answer.message, c.error);
    }
    // None of the refused calls grabbed anything.
    EXPECT_EQ(backend().grabbed_shortcuts(), Strings{"Control+Shift+KeyI"});
    // A numeric channel id is as good as a text one.
    ASSERT_TRUE(call("register", {{"shortcuts", "Alt+F"}, {"handler", 17}}).resolved);
    // The integer handler 17 reports on "global-shortcut-17". Since register_from was not used,
    // the page's listener is added here by hand.
    backend().listen("main", "global-shortcut-17", std::nullopt);
    press_and_release("Alt+F");
    EXPECT_EQ(page_reports("main", "17").size(), 2u);
}

TEST_F(PageOperations, AGonePageGetsNothingWhileItsShortcutStaysHeldForTheHostHandler) {
    start();
    auto toolbar = open_toolbar_page("qd-search-bing");
    ASSERT_TRUE(register_from(toolbar, "Alt+G", "same-name").resolved);
    // Another page happens to listen under the same event name, without a target.
    backend().listen("main", "global-shortcut-same-name", std::nullopt);
    // Closing the window removes its toolbar web view, as the next line checks.
    backend().close_window("qd-search-bing");
    ASSERT_FALSE(backend().webview(toolbar));

    // The grab outlives the page that made it.
    EXPECT_TRUE(call("is_registered", {{"shortcut", "Alt+G"}}).value.get<bool>());
    press_and_release("Alt+G");
    EXPECT_TRUE(page_reports("main", "same-name").empty());
    // No delivery uses the event name at all, so main's untargeted listener under the same name
    // cannot get the gone page's reports.
    for (const auto& delivery : backend().deliveries()) EXPECT_NE(delivery.event, "global-shortcut-same-name");
    // The plug-in-wide handler still gets the press and the release.
    EXPECT_EQ(handler_reports().size(), 2u);
    // The main page, starting again, clears it.
    ASSERT_TRUE(call("unregister_all", Json::object()).resolved);
    EXPECT_TRUE(backend().grabbed_shortcuts().empty());
}

// The event is handed to the app state from a second thread. The test then reads only after join,
// when the event has been passed on.
TEST_F(PageOperations, AReportFromTheGrabbersThreadIsHandledOnTheEventLoop) {
    start();
    ASSERT_TRUE(register_from("main", "Alt+F", "c1").resolved);
    // The desktop backend reads keys on a thread of its own.
    std::thread grabber([&] {
        platform::detail::deliver_shortcut_event(handle_.state(), shortcut("Alt+F"), ShortcutState::pressed);
    });
    grabber.join();
    // page_reports drains the backend first, which runs the queued work on the loop before the
    // reports are read.
    EXPECT_EQ(page_reports("main", "c1"), std::vector<Json>{report("Alt+F", "Alt+KeyF", "Pressed")});
    auto seen = handler_reports();
    ASSERT_EQ(seen.size(), 1u);
    // The handler recorded that it ran on the loop thread, not on the grabber thread.
    EXPECT_TRUE(seen[0].on_loop_thread);
}

}  // namespace
}  // namespace shortcut_test
