// What the notification plug-in refuses before anything reaches the desktop: malformed
// arguments, a remote page's calls outside the plug-in, and the per-page limits. Channels and
// action types live in memory only, so they are checked here too.

#include <gtest/gtest.h>

#include "notification/call_limits.hpp"
#include "notification_app.hpp"
#include "plugins/plugins.hpp"

using namespace notification_tests;
using plugins::notification::CallLimits;

namespace {

class NotificationCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // No service is needed: every call here is answered before one would be asked.
        app_.add_remote_page("site", "https://example.com/news");
    }
    NotificationApp app_;
};

}  // namespace

TEST_F(NotificationCalls, BadArgumentsAreRefusedWithWhatIsWrong) {
    const std::string too_long(201, 't');
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"notify", Json::object(), "notification options need a `title` text"},
        {"notify", {{"options", 5}}, "notification options must be an object with a title, or a text (the title)"},
        {"notify", {{"options", {{"title", 1}}}}, "notification options need a `title` text"},
        {"show", {{"options", {{"title", "t"}, {"body", 3}}}}, "notification option `body` must be a text"},
        {"notify", {{"options", {{"title", "t"}, {"icon", Json::array()}}}}, "notification option `icon` must be a text"},
        {"notify", {{"options", {{"title", "t"}, {"silent", "yes"}}}}, "notification option `silent` must be true or false"},
        {"notify", {{"options", {{"title", "t"}, {"tag", too_long}}}}, "notification option `tag` is longer than 200 characters"},
        {"notify", {{"options", {{"title", "t"}, {"schedule", {{"at", "2030-01-01"}}}}}},
         "scheduled notifications are not available on this system"},
        {"batch", Json::object(), "batch needs `notifications`, a list of notification options"},
        {"batch", {{"notifications", {{{"title", "a"}}, {{"body", "b"}}}}}, "notification 2: notification options need a `title` text"},
        {"cancel", {{"notifications", "all"}}, "`notifications` must be a list of notification ids (numbers, or objects with `id`)"},
        {"remove_active", {{"notifications", {{{"id", "x"}}}}}, "`notifications` must be a list of notification ids (numbers, or objects with `id`)"},
        {"register_listener", Json::object(), "register_listener needs `event`, a text"},
        {"register_listener", {{"event", "click"}}, "unknown notification event \"click\"; use \"actionPerformed\" or \"notification\""},
        {"create_channel", {{"id", "a"}}, "a channel needs `name`, a text that is not empty"},
        {"create_channel", {{"id", ""}, {"name", "A"}}, "a channel needs `id`, a text that is not empty"},
        {"create_channel", {{"id", "a"}, {"name", "A"}, {"importance", 9}}, "channel `importance` must be a whole number from 0 to 5"},
        {"create_channel", {{"id", "a"}, {"name", "A"}, {"lights", "on"}}, "channel `lights` must be true or false"},
        {"delete_channel", Json::object(), "delete_channel needs `id`, a text that is not empty"},
        {"register_action_types", {{"types", Json::object()}}, "register_action_types needs `types`, a list"},
        {"register_action_types", {{"types", {{{"id", "t"}, {"actions", {{{"id", "default"}, {"title", "x"}}}}}}}},
         "an action may not have the id \"default\""},
        {"register_action_types", {{"types", {{{"id", "t"}, {"actions", {{{"id", "reply"}}}}}}}},
         "an action needs `title`, a text that is not empty"},
    };
    for (const auto& [operation, args, expected] : cases) {
        SCOPED_TRACE(std::string(operation) + " " + args.dump());
        EXPECT_EQ(app_.rejection(std::string("notification:") + operation, args, "site"), expected);
    }
    auto bytes = app_.backend().call_from_page_bytes("site", "notification:notify", {1, 2, 3});
    ASSERT_EQ(bytes.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(bytes.get().answer.message, "notification calls take JSON arguments");
    // Nothing refused was kept.
    EXPECT_EQ(app_.value("notification:list_channels", Json::object(), "site"), Json::array());
}

TEST_F(NotificationCalls, ARemotePageMayCallNothingButTheNotificationPlugin) {
    for (const char* command : {"store:get", "fs:read_text_file", "shell:open", "window:set_size", "os:platform"}) {
        SCOPED_TRACE(command);
        std::string message = app_.rejection(command, {{"key", "apps"}}, "site");
        EXPECT_NE(message.find("not allowed"), std::string::npos) << message;
    }
    std::string message = app_.rejection("run_eval", {{"label", "site"}, {"code", "alert(1)"}}, "site");
    EXPECT_NE(message.find("not allowed"), std::string::npos) << message;
    EXPECT_EQ(app_.app_commands(), 0);
    // The same command from the application's own page reaches the command handler.
    EXPECT_EQ(app_.value("run_eval", {{"label", "site"}, {"code", "1"}}), "handled");
    EXPECT_EQ(app_.app_commands(), 1);
    // An operation the plug-in does not have is not found, for every page.
    EXPECT_EQ(app_.rejection("notification:send_everywhere", Json::object(), "site"),
              "Command notification:send_everywhere not found");
}

TEST_F(NotificationCalls, ChannelsAreKeptInMemoryInTheOrderCreated) {
    app_.value("notification:create_channel",
               {{"id", "news"}, {"name", "News"}, {"importance", 4}, {"vibration", true}, {"unknown", "dropped"}});
    app_.value("notification:create_channel", {{"id", "chat"}, {"name", "Chat"}, {"description", "Direct messages"}});
    EXPECT_EQ(app_.value("notification:list_channels", Json::object()),
              Json::parse(R"([{"id":"news","name":"News","importance":4,"vibration":true},
                              {"id":"chat","name":"Chat","description":"Direct messages"}])"));
    // The same id replaces; deleting twice is no error.
    app_.value("notification:create_channel", {{"id", "news"}, {"name", "Headlines"}});
    app_.value("notification:delete_channel", {{"id", "chat"}});
    app_.value("notification:delete_channel", {{"id", "chat"}});
    EXPECT_EQ(app_.value("notification:list_channels", Json::object()),
              Json::parse(R"([{"id":"news","name":"Headlines"}])"));

    for (int i = 0; i < 64; ++i)
        app_.value("notification:create_channel", {{"id", "c" + std::to_string(i)}, {"name", "C"}}, "site");
    EXPECT_EQ(app_.rejection("notification:create_channel", {{"id", "one-more"}, {"name", "C"}}, "site"),
              "too many notification channels (at most 64)");
}

// Each page keeps its own channels and action types: a site can neither see nor change those
// of the launcher or of another site, nor post on them. The launcher's own pages share theirs.
TEST_F(NotificationCalls, ChannelsAndActionTypesBelongToThePageThatMadeThem) {
    app_.add_toolbar_page("toolbar");
    app_.add_remote_page("other", "https://other.example/");
    app_.add_remote_page("site-again", "https://example.com/elsewhere");
    const Json launcher_channel = {{"id", "news"}, {"name", "Launcher news"}};
    const Json launcher_types = {{{"id", "message"}, {"actions", {{{"id", "open"}, {"title", "Open"}}}}}};
    app_.value("notification:create_channel", launcher_channel);
    app_.value("notification:register_action_types", {{"types", launcher_types}});

    // The site sees none of them; what it does with the same ids stays in its own book.
    EXPECT_EQ(app_.value("notification:list_channels", Json::object(), "site"), Json::array());
    app_.value("notification:create_channel", {{"id", "news"}, {"name", "Hijacked"}}, "site");
    app_.value("notification:delete_channel", {{"id", "news"}}, "other");
    app_.value("notification:register_action_types",
               {{"types", {{{"id", "message"}, {"actions", {{{"id", "pay"}, {"title", "Pay now"}}}}}}}}, "site");
    EXPECT_EQ(app_.value("notification:list_channels", Json::object()), Json::array({launcher_channel}));
    EXPECT_EQ(app_.value("notification:list_channels", Json::object(), "toolbar"), Json::array({launcher_channel}));
    EXPECT_EQ(app_.value("notification:list_channels", Json::object(), "site"),
              Json::parse(R"([{"id":"news","name":"Hijacked"}])"));
    // Another site, and the same site in another web view, have books of their own.
    for (const char* page : {"other", "site-again"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(app_.value("notification:list_channels", Json::object(), page), Json::array());
        EXPECT_EQ(app_.rejection("notification:notify", {{"options", {{"title", "t"}, {"channelId", "news"}}}}, page),
                  "no notification channel \"news\"; create it with create_channel first");
        EXPECT_EQ(app_.rejection("notification:notify", {{"options", {{"title", "t"}, {"actionTypeId", "message"}}}}, page),
                  "no action type \"message\"; register it with register_action_types first");
    }
    // Deleting in its own book leaves the launcher's channel alone.
    app_.value("notification:delete_channel", {{"id", "news"}}, "site");
    EXPECT_EQ(app_.value("notification:list_channels", Json::object(), "site"), Json::array());
    EXPECT_EQ(app_.value("notification:list_channels", Json::object()), Json::array({launcher_channel}));
}

TEST_F(NotificationCalls, ActionTypesAreCheckedWholeBeforeAnyIsKept) {
    Json types = {{{"id", "ok"}, {"actions", {{{"id", "a"}, {"title", "A"}}}}},
                  {{"id", "bad"}, {"actions", "none"}}};
    EXPECT_EQ(app_.rejection("notification:register_action_types", {{"types", types}}),
              "action type \"bad\" needs `actions`, a list");
    // "ok" was not kept: naming it still fails.
    EXPECT_EQ(app_.rejection("notification:notify", {{"options", {{"title", "t"}, {"actionTypeId", "ok"}}}}),
              "no action type \"ok\"; register it with register_action_types first");
}

// A site's call runs on the event loop: a list longer than the plug-in could ever keep is refused
// by its length, before a single entry is read (the malformed last entry is never reached).
TEST_F(NotificationCalls, ListsLongerThanEverKeptAreRefusedUnread) {
    Json types = Json::array();
    for (int i = 0; i < 64; ++i) types.push_back({{"id", "t" + std::to_string(i)}, {"actions", Json::array()}});
    Json one_too_many = types;
    one_too_many.push_back({{"id", "last"}, {"actions", "none"}});
    Json notifications = Json::array();
    for (int i = 0; i < 5; ++i) notifications.push_back({{"title", "n"}});
    notifications.push_back({{"body", "no title"}});

    EXPECT_EQ(app_.rejection("notification:register_action_types", {{"types", one_too_many}}, "site"),
              "too many action types (at most 64)");
    EXPECT_EQ(app_.rejection("notification:batch", {{"notifications", notifications}}, "site"),
              "too many notifications from this page: at most 5 at once, then 1 a second");

    // A list of the largest size is kept whole; a second call replaces the same ids in place and
    // still may add no type beyond the cap.
    app_.value("notification:register_action_types", {{"types", types}}, "site");
    Json replaced = {{{"id", "t63"}, {"actions", {{{"id", "open"}, {"title", "Open"}}}}},
                     {{"id", "t0"}, {"actions", Json::array()}}};
    app_.value("notification:register_action_types", {{"types", replaced}}, "site");
    EXPECT_EQ(app_.rejection("notification:register_action_types",
                             {{"types", {{{"id", "t64"}, {"actions", Json::array()}}}}}, "site"),
              "too many action types (at most 64)");
}

TEST(NotificationCallLimits, APageShowsABurstThenOneASecond) {
    CallLimits limits;
    auto start = CallLimits::Clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limits.take_notifications("site", 1, start));
    EXPECT_FALSE(limits.take_notifications("site", 1, start));
    EXPECT_TRUE(limits.take_notifications("other", 5, start));  // each web view has its own

    EXPECT_TRUE(limits.take_notifications("site", 1, start + std::chrono::seconds(1)));
    EXPECT_FALSE(limits.take_notifications("site", 1, start + std::chrono::milliseconds(1500)));
    // A long pause refills up to the burst, no more.
    auto later = start + std::chrono::seconds(60);
    EXPECT_FALSE(limits.take_notifications("site", 6, later));
    EXPECT_TRUE(limits.take_notifications("site", 5, later));
    EXPECT_FALSE(limits.take_notifications("site", 1, later));
}

TEST(NotificationCallLimits, APageHasOnlyAFewCallsWaitingForTheService) {
    CallLimits limits;
    for (int i = 0; i < CallLimits::max_waiting; ++i) EXPECT_TRUE(limits.begin_waiting("site"));
    EXPECT_FALSE(limits.begin_waiting("site"));
    EXPECT_TRUE(limits.begin_waiting("main"));
    limits.end_waiting("site");
    EXPECT_TRUE(limits.begin_waiting("site"));
}

TEST(NotificationPlugin, EveryWebViewGetsThePageScript) {
    auto plugin = plugins::notification_plugin();
    EXPECT_EQ(plugin->name(), "notification");
    auto scripts = plugin->page_scripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_NE(scripts[0].find("window.__QUENDA__"), std::string::npos);
}
