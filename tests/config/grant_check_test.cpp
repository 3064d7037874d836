// The grant check of the command bridge, against the program's own grant table: which page may
// call which operation from which window, what a refusal says, and how patterns match.

#include <gtest/gtest.h>

#include "config/app_config.hpp"

using platform::CallerKind;
using platform::CallSource;

namespace {

// An own-page caller always reports the application's index page URL; only the window and web-view
// labels vary.
CallSource own_page(const std::string& window, const std::string& webview) {
    return CallSource{window, webview, CallerKind::own_page, "quenda://localhost/index.html"};
}
// A remote caller's web view is labelled after its window with _main, the content web view of a
// webapp window.
CallSource remote_page(const std::string& window, const std::string& url) {
    return CallSource{window, window + "_main", CallerKind::remote_page, url};
}

const CallSource home_screen = own_page("main", "main");
const CallSource toolbar = own_page("qd-search-google", "qd-search-google_toolbar");
// These three share the remote kind but differ in scheme: https, http on a loopback address, and
// file.
const CallSource google = remote_page("qd-search-google", "https://www.google.com/search?q=quenda");
const CallSource local_site = remote_page("qd-dev-local", "http://127.0.0.1:5173/app/");
const CallSource file_page = remote_page("qd-files-local", "file:///home/user/page.html");

}  // namespace

TEST(GrantCheck, WhoMayCallWhat) {
    struct Case {
        const CallSource* caller;
        const char* operation;
        bool allowed;
    };
    const Case cases[] = {
        // Own pages: everything in the table, in every window.
        {&home_screen, "store:get", true},
        {&home_screen, "fs:read_text_file", true},
        {&home_screen, "window:set_size", true},
        {&home_screen, "http:fetch", true},
        {&home_screen, "notification:notify", true},
        {&toolbar, "store:set", true},
        {&toolbar, "webview:webview_size", true},
        {&toolbar, "global-shortcut:register", true},
        // Remote pages: the notification operations only.
        {&google, "notification:notify", true},
        {&google, "notification:request_permission", true},
        {&google, "notification:is_permission_granted", true},
        {&local_site, "notification:show", true},
        {&google, "store:get", false},
        {&google, "fs:read_file", false},
        {&google, "http:fetch", false},
        {&google, "shell:open", false},
        {&google, "process:exit", false},
        {&google, "updater:install", false},
        {&google, "window:close", false},
        {&local_site, "clipboard:read_text", false},
        // A page that is neither the own origin nor http(s).
        {&file_page, "notification:notify", false},
        // Nobody: OS information, the unregistered window-state plug-in, unknown names.
        {&home_screen, "os:platform", false},
        {&home_screen, "os:os_type", false},
        {&toolbar, "os:hostname", false},
        {&google, "os:platform", false},
        {&home_screen, "window-state:save_window_state", false},
        {&home_screen, "store:drop_everything", false},
        {&home_screen, "store", false},
        {&home_screen, "*", false},
        {&home_screen, "store:*", false},
    };
    // The table is reached through the returned handle; check_grant takes the table itself.
    auto table = quenda::grant_table();
    for (const auto& c : cases) {
        // The decision carries allowed, a refusal message and the command scopes of the matching
        // grants.
        auto decision = platform::check_grant(*table, c.operation, *c.caller);
        EXPECT_EQ(decision.allowed, c.allowed) << c.operation << " from " << c.caller->webview_label << ": "
                                               << decision.refusal;
        // Every refusal names the operation and contains "not allowed", whichever rule refused it.
        if (!c.allowed) {
            EXPECT_NE(decision.refusal.find(c.operation), std::string::npos) << decision.refusal;
            EXPECT_NE(decision.refusal.find("not allowed"), std::string::npos) << decision.refusal;
        }
    }
}

TEST(GrantCheck, RefusalSaysWhichOperationWindowAndKindOfPage) {
    auto table = quenda::grant_table();
    auto remote = platform::check_grant(*table, "store:get", google);
    // The remote refusal names the operation, the window label, the page kind and the page URL in
    // parentheses.
    EXPECT_EQ(remote.refusal,
              "store:get not allowed on window \"qd-search-google\" for remote pages "
              "(https://www.google.com/search?q=quenda)");
    auto unknown = platform::check_grant(*table, "os:platform", home_screen);
    // An operation that no grant names gets a different message, without window or page details.
    EXPECT_EQ(unknown.refusal, "os:platform not allowed: no capability grant names this operation");
}

TEST(GrantCheck, OnlyHttpOperationsCarryCommandScopes) {
    auto table = quenda::grant_table();
    auto fetch = platform::check_grant(*table, "http:fetch", home_screen);
    ASSERT_TRUE(fetch.allowed);
    ASSERT_EQ(fetch.scopes.size(), 1u);  // the unscoped second grant adds none
    // Scopes are pointers into the table's command_scopes, so the test compares addresses: entry 0
    // serves http:fetch and entry 3 serves http:fetch_send.
    EXPECT_EQ(fetch.scopes.front(), &table->command_scopes[0]);
    auto send = platform::check_grant(*table, "http:fetch_send", toolbar);
    ASSERT_EQ(send.scopes.size(), 1u);
    EXPECT_EQ(send.scopes.front(), &table->command_scopes[3]);
    // Operations outside http carry no scopes.
    EXPECT_TRUE(platform::check_grant(*table, "store:get", home_screen).scopes.empty());
}

TEST(GrantCheck, AppCommandsAreForOwnPagesOnly) {
    // Both own pages may call application commands; both remote pages, https and http, may not.
    EXPECT_TRUE(platform::may_call_app_command(home_screen));
    EXPECT_TRUE(platform::may_call_app_command(toolbar));
    EXPECT_FALSE(platform::may_call_app_command(google));
    EXPECT_FALSE(platform::may_call_app_command(local_site));
}

// Operation keys name one operation exactly; a glob in a key (which no table of the program
// holds) names nothing but the key itself.
TEST(GrantCheck, OperationKeysNameTheirOperationExactly) {
    // A hand-built table whose four keys all admit every window.
    platform::GrantTable table;
    for (const char* key : {"store:*", "*", "fs:read_?ile", "notification:notify"}) {
        platform::Grant grant;
        grant.operation = key;
        grant.windows = {"*"};
        table.grants.push_back(grant);
    }
    // Keys are compared literally: fs:read_?ile matches nothing else, and neither longer nor
    // shorter names match notification:notify.
    for (const char* operation : {"store:get", "fs:read_file", "notification:notifyx", "notification:notif", "window:close"})
        EXPECT_FALSE(platform::check_grant(table, operation, home_screen).allowed) << operation;
    // Each key admits only its own literal text, globs included.
    for (const char* operation : {"store:*", "*", "notification:notify"})
        EXPECT_TRUE(platform::check_grant(table, operation, home_screen).allowed) << operation;
}

// Window and web-view patterns, with a table narrower than the program's.
TEST(GrantCheck, WindowAndWebviewPatternsAreGlobs) {
    platform::GrantTable table;
    platform::Grant grant;
    grant.operation = "store:get";
    // "*" matches any run of characters, even none (qd--google), and "?" matches exactly one
    // (tools, not tool or toolsx). Both patterns must match the whole label, so qd-search-google2
    // and xqd-a-google fail.
    grant.windows = {"qd-*-google", "tool?"};
    // A web-view pattern admits the call on its own, even when the window pattern does not match.
    grant.webviews = {"inspector"};
    table.grants.push_back(grant);

    struct Case {
        const char* window;
        const char* webview;
        bool allowed;
    };
    for (auto [window, webview, allowed] : {
             Case{"qd-search-google", "qd-search-google_toolbar", true},
             Case{"qd--google", "x", true},
             Case{"tools", "tools", true},
             Case{"main", "inspector", true},  // the web view's own label is enough
             Case{"main", "main", false},
             Case{"qd-search-google2", "y", false},
             Case{"tool", "tool", false},
             Case{"toolsx", "toolsx", false},
             Case{"xqd-a-google", "z", false},
         }) {
        auto decision = platform::check_grant(table, "store:get", own_page(window, webview));
        EXPECT_EQ(decision.allowed, allowed) << window << " / " << webview << ": " << decision.refusal;
    }
    auto refused = platform::check_grant(table, "store:get", own_page("main", "main"));
    // The refusal names the window that failed to match.
    EXPECT_NE(refused.refusal.find("window \"main\""), std::string::npos) << refused.refusal;
}

TEST(GrantCheck, RemoteGrantsFollowTheirUrlPatterns) {
    platform::GrantTable table;
    platform::Grant grant;
    grant.operation = "notification:notify";
    grant.windows = {"*"};
    // A remote_pages grant applies only to remote callers whose URL matches one of its patterns.
    grant.origin = platform::GrantOrigin::remote_pages;
    // The host star spans dots (a.b.example.com), but the literal .example.com must follow it, so
    // the bare domain and a host that only contains example.com fail. The scheme must be https,
    // and text that is not a URL never matches.
    grant.remote_urls = {"https://*.example.com/**"};
    table.grants.push_back(grant);
    struct Case {
        const char* url;
        bool allowed;
    };
    for (auto [url, allowed] : {Case{"https://www.example.com/", true}, Case{"https://a.b.example.com/x/y", true},
                                Case{"https://example.com/", false}, Case{"http://www.example.com/", false},
                                Case{"https://www.example.com.evil.test/", false}, Case{"not a url", false}}) {
        auto decision = platform::check_grant(table, "notification:notify", remote_page("qd-x", url));
        EXPECT_EQ(decision.allowed, allowed) << url << ": " << decision.refusal;
    }
    // A remote grant never admits the application's own pages, and an own-page grant no remote page.
    EXPECT_FALSE(platform::check_grant(table, "notification:notify", home_screen).allowed);
}
