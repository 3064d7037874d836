// The notification plug-in against a real session bus: a private dbus-daemon for each test and
// a stand-in notification service on it. Own pages (window "main") and remote sites (web views
// at http(s) addresses) call the plug-in through the command bridge.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "fake_notification_service.hpp"
#include "notification_app.hpp"
#include "private_session_bus.hpp"
#include "test_support/files.hpp"
#include "test_support/loopback_http_server.hpp"

using namespace notification_tests;
using test_support::read_file;

namespace {

// Each test gets a fresh private bus, a fake service on it and an app with the remote page "site",
// so ids, close calls and per-page limits never carry over between tests.
class NotificationService : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // The service's capabilities; the app and a remote site at https://example.com/ start too.
    void start(std::vector<std::string> capabilities = {"body", "actions"}) {
        // The app and the service both use the bus, so they go before it.
        app_.reset();
        service_.reset();
        bus_.reset();  // first: it puts the old address back when it goes
        bus_ = std::make_unique<PrivateSessionBus>();
        // The service must own its name before the app starts, or the app's first calls could find
        // nothing on the bus.
        service_ = std::make_unique<FakeNotificationService>(bus_->address(), std::move(capabilities));
        app_ = std::make_unique<NotificationApp>();
        // The site is added again after each restart, because tests that call start() again still
        // reach "site".
        app_->add_remote_page("site", "https://example.com/news");
    }

    // Teardown follows the same order as start(): users of the bus first, the bus last.
    void TearDown() override {
        app_.reset();
        service_.reset();
        bus_.reset();
    }

    // Shows a notification and gives the page's id for it.
    std::int64_t notify(const std::string& webview, Json options) {
        // The `options` key wraps the given object, so callers pass only the notification's
        // fields.
        Json id = app_->value("notification:notify", {{"options", std::move(options)}}, webview);
        EXPECT_TRUE(id.is_number_integer()) << id.dump();
        // On a non-integer answer the failure is already recorded, and -1 lets the test run on
        // without throwing from get().
        return id.is_number_integer() ? id.get<std::int64_t>() : -1;
    }

    // The ids come back in the order the operation lists them; get_pending can be swapped in
    // because it answers with entries of the same shape.
    std::vector<std::int64_t> active_ids(const std::string& webview, const char* operation = "notification:get_active") {
        std::vector<std::int64_t> ids;
        for (const Json& entry : app_->value(operation, Json::object(), webview)) ids.push_back(entry["id"]);
        return ids;
    }

    // An empty NotifyCall on failure keeps the callers' field checks from reading past an empty
    // vector.
    NotifyCall last_notify() {
        auto calls = service_->notify_calls();
        EXPECT_FALSE(calls.empty());
        return calls.empty() ? NotifyCall{} : calls.back();
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<FakeNotificationService> service_;
    std::unique_ptr<NotificationApp> app_;
};

}  // namespace

TEST_F(NotificationService, OwnAndRemotePagesReachTheServiceWithTitleAndBody) {
    struct Case {
        const char* webview;
        const char* operation;
        Json args;
        const char* summary;
        const char* body;
    };
    const Case cases[] = {
        {"main", "notification:notify", {{"options", {{"title", "Build done"}, {"body", "All green"}}}}, "Build done", "All green"},
        {"site", "notification:notify", {{"options", {{"title", "New mail"}, {"body", "From Ana"}}}}, "New mail", "From Ana"},
        {"site", "notification:show", {{"options", {{"title", "Reminder"}}}}, "Reminder", ""},
        // A plain text is the title; so are options given without the `options` key.
        {"site", "notification:notify", {{"options", "Just a title"}}, "Just a title", ""},
        {"main", "notification:notify", {{"title", "Flat"}, {"body", "options"}}, "Flat", "options"},
    };
    // A set counts distinct ids, so five answers give size 5 only if no id is handed out twice.
    std::set<std::int64_t> ids;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        Json id = app_->value(c.operation, c.args, c.webview);
        ASSERT_TRUE(id.is_number_integer());
        ids.insert(id.get<std::int64_t>());
        NotifyCall call = last_notify();
        EXPECT_EQ(call.summary, c.summary);
        EXPECT_EQ(call.body, c.body);
        EXPECT_EQ(call.app_name, "Quenda Test");
        // No tag is given in any case, so nothing replaces an earlier notification.
        EXPECT_EQ(call.replaces_id, 0u);
    }
    EXPECT_EQ(ids.size(), std::size(cases));
    EXPECT_EQ(service_->notify_calls().size(), std::size(cases));
}

TEST_F(NotificationService, PermissionIsGrantedWhileAServiceAnswers) {
    const std::pair<const char*, Json> cases[] = {
        {"notification:is_permission_granted", true},
        {"notification:request_permission", "granted"},
        {"notification:permission_state", "granted"},
        {"notification:check_permissions", {{"display", "granted"}}},
    };
    for (const char* webview : {"main", "site"})
        for (const auto& [operation, expected] : cases) {
            SCOPED_TRACE(std::string(operation) + " from " + webview);
            EXPECT_EQ(app_->value(operation, Json::object(), webview), expected);
        }
    // 4 operations from 2 web views make 8 calls, and each asks the service once: an answer is
    // never reused from an earlier call.
    EXPECT_EQ(service_->information_calls(), 8);
}

TEST_F(NotificationService, WithoutAServiceCallsFailClearlyAndAServiceStartedLaterIsFound) {
    // The app is dropped first, then the service, leaving the bus running with no owner for the
    // notifications name.
    app_.reset();
    service_.reset();  // nothing owns the name now, and the bus starts nothing on demand
    app_ = std::make_unique<NotificationApp>();
    app_->add_remote_page("site", "https://example.com/news");

    const std::pair<const char*, Json> calls[] = {
        {"notification:notify", {{"options", {{"title", "Hello"}}}}},
        {"notification:show", {{"options", {{"title", "Hello"}}}}},
        {"notification:batch", {{"notifications", {{{"title", "Hello"}}}}}},
        {"notification:is_permission_granted", Json::object()},
        {"notification:request_permission", Json::object()},
        {"notification:permission_state", Json::object()},
        {"notification:check_permissions", Json::object()},
    };
    // Every operation that needs the service is refused with the same text, from a remote site
    // too.
    for (const auto& [operation, args] : calls) {
        SCOPED_TRACE(operation);
        EXPECT_EQ(app_->rejection(operation, args, "site"),
                  "no notification service is running on the session bus (nothing owns org.freedesktop.Notifications)");
    }
    // What needs no service still answers.
    EXPECT_EQ(app_->value("notification:get_active", Json::object(), "site"), Json::array());
    EXPECT_EQ(app_->value("notification:list_channels", Json::object(), "site"), Json::array());

    // The new service joins the same bus; the app is not restarted, so it finds the name again on
    // its next call.
    service_ = std::make_unique<FakeNotificationService>(bus_->address());
    EXPECT_EQ(app_->value("notification:is_permission_granted", Json::object(), "site"), true);
    notify("site", {{"title", "Now it works"}});
    EXPECT_EQ(last_notify().summary, "Now it works");
}

TEST_F(NotificationService, WithoutASessionBusCallsFailClearly) {
    // The app is rebuilt after the variable changes, so the new app reads the bad address.
    app_.reset();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenda-test-bus", 1);
    app_ = std::make_unique<NotificationApp>();
    std::string message = app_->rejection("notification:notify", {{"options", {{"title", "Hello"}}}});
    // Only the prefix is checked with rfind(..., 0) == 0, since the rest is the bus library's own
    // error text.
    EXPECT_EQ(message.rfind("no session bus to reach a notification service: ", 0), 0u) << message;
    message = app_->rejection("notification:is_permission_granted", Json::object());
    EXPECT_EQ(message.rfind("no session bus to reach a notification service: ", 0), 0u) << message;
}

TEST_F(NotificationService, CancelAndRemoveActiveCloseThroughTheService) {
    std::int64_t first = notify("main", {{"title", "one"}});
    std::int64_t second = notify("main", {{"title", "two"}});
    std::int64_t third = notify("main", {{"title", "three"}});
    std::int64_t fourth = notify("main", {{"title", "four"}});
    auto calls = service_->notify_calls();
    ASSERT_EQ(calls.size(), 4u);
    // Page ids are kept in the order shown, and pending notifications match the active ones here.
    EXPECT_EQ(active_ids("main"), (std::vector<std::int64_t>{first, second, third, fourth}));
    EXPECT_EQ(active_ids("main", "notification:get_pending"), (std::vector<std::int64_t>{first, second, third, fourth}));

    // cancel takes bare ids and remove_active takes objects with `id`; each becomes one
    // CloseNotification carrying the service's id from the matching Notify call.
    app_->value("notification:cancel", {{"notifications", {first}}});
    EXPECT_EQ(service_->close_calls(), (std::vector<std::uint32_t>{calls[0].answered_id}));
    app_->value("notification:remove_active", {{"notifications", {{{"id", second}}}}});
    EXPECT_EQ(service_->close_calls(), (std::vector<std::uint32_t>{calls[0].answered_id, calls[1].answered_id}));
    EXPECT_EQ(active_ids("main"), (std::vector<std::int64_t>{third, fourth}));

    // Closed already, or never shown: nothing more to do.
    app_->value("notification:cancel", {{"notifications", {first, 999}}});
    // Cancelling `first` again and the unknown 999 sends nothing, so the count stays at 2.
    EXPECT_EQ(service_->close_calls().size(), 2u);

    // Without a list: everything the page may see.
    app_->value("notification:remove_active", Json::object());
    // 2 earlier closes plus `third` and `fourth` make 4.
    EXPECT_EQ(service_->close_calls().size(), 4u);
    EXPECT_EQ(active_ids("main"), std::vector<std::int64_t>{});
}

TEST_F(NotificationService, ANotificationTheUserDismissedIsNoLongerActive) {
    std::int64_t kept = notify("main", {{"title", "kept"}});
    notify("main", {{"title", "dismissed"}});
    // The service closes the notification and signals NotificationClosed on its own; the app
    // learns of it by signal, so the check below polls.
    service_->close_by_user(last_notify().answered_id);
    EXPECT_TRUE(eventually([&] { return active_ids("main") == std::vector<std::int64_t>{kept}; }));
    // The app sent no CloseNotification of its own: it only dropped what the service reported as
    // closed.
    EXPECT_TRUE(service_->close_calls().empty());
}

TEST_F(NotificationService, ARemoteSiteSeesAndClosesOnlyWhatItShowed) {
    app_->add_remote_page("other", "https://other.example/");
    std::int64_t own = notify("main", {{"title", "from the launcher"}});
    std::int64_t site = notify("site", {{"title", "from the site"}});
    std::int64_t other = notify("other", {{"title", "from another site"}});

    EXPECT_EQ(active_ids("site"), std::vector<std::int64_t>{site});
    EXPECT_EQ(active_ids("other"), std::vector<std::int64_t>{other});
    // The launcher's page sees every notification, in the order shown.
    EXPECT_EQ(active_ids("main"), (std::vector<std::int64_t>{own, site, other}));

    // The site names notifications it did not show; those are ignored rather than refused.
    app_->value("notification:cancel", {{"notifications", {own, other}}}, "site");
    app_->value("notification:remove_active", Json::object(), "site");
    // Only the site's own notification, the second Notify call, was closed, by remove_active
    // without a list.
    ASSERT_EQ(service_->close_calls().size(), 1u);
    EXPECT_EQ(service_->close_calls()[0], service_->notify_calls()[1].answered_id);
    EXPECT_EQ(active_ids("main"), (std::vector<std::int64_t>{own, other}));
}

TEST_F(NotificationService, ANewNotificationWithTheSameTagReplacesTheOldOne) {
    app_->add_remote_page("other", "https://other.example/");
    notify("site", {{"title", "1 new message"}, {"tag", "chat"}});
    // This is the service's id, which the next Notify with the same tag must pass as replaces_id.
    std::uint32_t shown = last_notify().answered_id;
    std::int64_t latest = notify("site", {{"title", "2 new messages"}, {"tag", "chat"}});
    EXPECT_EQ(last_notify().replaces_id, shown);
    // The replaced notification is gone from the site's list; only the newest page id remains.
    EXPECT_EQ(active_ids("site"), std::vector<std::int64_t>{latest});

    // The same tag from another site is another notification.
    notify("other", {{"title", "elsewhere"}, {"tag", "chat"}});
    // Tags are matched within one page only, so the other site's "chat" replaces nothing.
    EXPECT_EQ(last_notify().replaces_id, 0u);
}

TEST_F(NotificationService, IconsAreShownOnlyFromWhatTheCallerMayName) {
    // One image at /icon.png and a web page at /page.html.
    test_support::LoopbackHttpServer images;
    images.route("/icon.png", {200, "\x89PNG fake image bytes", {"Content-Type: image/png"}});
    images.route("/page.html", {200, "<p>a page</p>", {"Content-Type: text/html"}});
    // The site's page lies on the image server's origin, so its relative icon addresses resolve to
    // that server.
    app_->add_remote_page("local-site", images.origin() + "/page");
    struct Case {
        const char* webview;
        std::string icon;
        enum { exact, downloaded, none } expect;
        std::string value = {};
    };
    // A bare path from the launcher becomes a file URI with its space percent-encoded.
    const Case cases[] = {
        {"main", "/usr/share/pixmaps/quenda icon.png", Case::exact, "file:///usr/share/pixmaps/quenda%20icon.png"},
        {"main", "file:///usr/share/pixmaps/a.png", Case::exact, "file:///usr/share/pixmaps/a.png"},
        {"main", "dialog-information", Case::exact, "dialog-information"},
        {"main", images.origin() + "/icon.png", Case::downloaded},
        // What is not an image never reaches the service.
        {"main", images.origin() + "/page.html", Case::none},
        // A site's icon is an address relative to the site.
        {"local-site", "/icon.png", Case::downloaded},
        {"local-site", "icon.png", Case::downloaded},
        // A site cannot name local files: dropped, the notification still shows.
        {"site", "file:///etc/passwd", Case::none},
        {"local-site", "data:image/png;base64,AAAA", Case::none},
        // Read as addresses on the site, which has no such image.
        {"local-site", "/etc/passwd", Case::none},
        {"local-site", "dialog-information", Case::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.webview) + " " + c.icon);
        notify(c.webview, {{"title", "with icon"}, {"icon", c.icon}});
        NotifyCall call = last_notify();
        switch (c.expect) {
        case Case::exact:
            EXPECT_EQ(call.app_icon, c.value);
            break;
        case Case::none:
            EXPECT_EQ(call.app_icon, "");
            break;
        case Case::downloaded: {
            ASSERT_EQ(call.app_icon.rfind("file:///", 0), 0u) << call.app_icon;
            std::filesystem::path file = call.app_icon.substr(7);
            EXPECT_EQ(read_file(file), "\x89PNG fake image bytes");
            // The copy goes with its notification.
            app_->value("notification:remove_active", Json::object(), c.webview);
            EXPECT_FALSE(std::filesystem::exists(file));
            break;
        }
        }
    }
    // Only the addresses on the site were asked for: never the local file or the data URL.
    EXPECT_EQ(images.requests().size(), 6u);
}

TEST_F(NotificationService, BodyMarkupIsEscapedOnlyForServicesThatReadMarkup) {
    const std::string body = "<b>bold</b> & <img src=\"file:///etc/passwd\"/>";
    notify("site", {{"title", "plain"}, {"body", body}});
    // The default capabilities lack "body-markup", so the body reaches the service unchanged.
    EXPECT_EQ(last_notify().body, body);

    // start() rebuilds the bus, the service and the app, so this service announces markup and the
    // site is a fresh page.
    start({"body", "body-markup", "body-images"});
    notify("site", {{"title", "marked up"}, {"body", body}});
    EXPECT_EQ(last_notify().body, "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;img src=&quot;file:///etc/passwd&quot;/&gt;");
}

TEST_F(NotificationService, LongTextsAreCutAndSilenceIsPassedOn) {
    std::string title, body;
    // 300 two-byte characters make 600 bytes; the cut below counts characters, not bytes.
    for (int i = 0; i < 300; ++i) title += "\xC3\xA9";  // é
    body.assign(3000, 'b');
    notify("site", {{"title", title}, {"body", body}, {"silent", true}});
    NotifyCall call = last_notify();
    std::string expected_title;
    for (int i = 0; i < 200; ++i) expected_title += "\xC3\xA9";
    // The title keeps 200 characters and the body 2000, each followed by an ellipsis, U+2026 in
    // UTF-8.
    EXPECT_EQ(call.summary, expected_title + "\xE2\x80\xA6");
    EXPECT_EQ(call.body, std::string(2000, 'b') + "\xE2\x80\xA6");
    // The fake records hint values printed, so the boolean hint reads "true".
    EXPECT_EQ(call.hints["suppress-sound"], "true");

    notify("site", {{"title", "loud"}});
    EXPECT_EQ(last_notify().hints.count("suppress-sound"), 0u);
}

TEST_F(NotificationService, ActionButtonsReachTheServiceAndTheirPressReachesListeners) {
    app_->value("notification:register_action_types",
                {{"types", {{{"id", "message"}, {"actions", {{{"id", "reply"}, {"title", "Reply"}},
                                                             {{"id", "mute"}, {"title", "Mute"}}}}}}}});
    app_->value("notification:register_listener", {{"event", "actionPerformed"}});
    app_->value("notification:register_listener", {{"event", "notification"}});
    app_->backend().listen("main", "notification://action-performed", std::nullopt);
    app_->backend().listen("main", "notification://notification", std::nullopt);

    std::int64_t id = notify("main", {{"title", "Ana wrote"}, {"actionTypeId", "message"}});
    NotifyCall call = last_notify();
    // The actions are flattened as key then label, in the order the action type lists them.
    EXPECT_EQ(call.actions, (std::vector<std::string>{"reply", "Reply", "mute", "Mute"}));

    // The fake emits ActionInvoked with the service's id; the app has to map it back to its page
    // id.
    service_->invoke_action(call.answered_id, "reply");
    // This returns the first delivered payload for the event, or nothing while none has come.
    auto received = [&](const std::string& event) -> std::optional<Json> {
        for (const auto& delivered : app_->backend().received_events())
            if (delivered.event == event) return delivered.payload;
        return std::nullopt;
    };
    ASSERT_TRUE(eventually([&] { return received("notification://action-performed").has_value(); }));
    // The payload carries the page's id, not the service's.
    EXPECT_EQ(*received("notification://action-performed"), (Json{{"id", id}, {"actionId", "reply"}}));
    ASSERT_TRUE(eventually([&] { return received("notification://notification").has_value(); }));
    // A press also fires the "notification" event, which carries the options the notification was
    // shown with.
    EXPECT_EQ((*received("notification://notification"))["title"], "Ana wrote");
}

TEST_F(NotificationService, ANotificationNamesOnlyChannelsAndActionTypesThatExist) {
    EXPECT_EQ(app_->rejection("notification:notify", {{"options", {{"title", "t"}, {"channelId", "news"}}}}, "site"),
              "no notification channel \"news\"; create it with create_channel first");
    EXPECT_EQ(app_->rejection("notification:notify", {{"options", {{"title", "t"}, {"actionTypeId", "message"}}}}, "site"),
              "no action type \"message\"; register it with register_action_types first");
    // Both names were refused before anything reached the service.
    EXPECT_TRUE(service_->notify_calls().empty());

    app_->value("notification:create_channel", {{"id", "news"}, {"name", "News"}}, "site");
    notify("site", {{"title", "t"}, {"channelId", "news"}});
    EXPECT_EQ(service_->notify_calls().size(), 1u);
}

TEST_F(NotificationService, ASiteCannotFloodTheDesktop) {
    app_->add_remote_page("other", "https://other.example/");
    for (int i = 0; i < 5; ++i) notify("site", {{"title", "burst " + std::to_string(i)}});
    // Five notifications use up the site's burst at once; a sixth within the same second is
    // refused.
    EXPECT_EQ(app_->rejection("notification:notify", {{"options", {{"title", "one too many"}}}}, "site"),
              "too many notifications from this page: at most 5 at once, then 1 a second");
    // Other pages keep their own allowance; a batch is taken whole or not at all.
    notify("main", {{"title", "the launcher still can"}});
    Json six = Json::array();
    for (int i = 0; i < 6; ++i) six.push_back({{"title", "batch " + std::to_string(i)}});
    // Six notifications ask for more than the burst of 5, so the whole batch is refused and none
    // is shown.
    EXPECT_EQ(app_->rejection("notification:batch", {{"notifications", six}}, "other"),
              "too many notifications from this page: at most 5 at once, then 1 a second");
    // Erasing at index size - 1 drops the last entry, leaving five notifications.
    six.erase(six.size() - 1);
    Json ids = app_->value("notification:batch", {{"notifications", six}}, "other");
    EXPECT_EQ(ids.size(), 5u);
    // 5 from the site, 1 from the launcher and the 5-entry batch make 11; the refused calls added
    // none.
    EXPECT_EQ(service_->notify_calls().size(), 11u);
}
