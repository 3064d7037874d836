// The grant table that the program carries: every granted operation once, for every window, the
// notification operations also for remote pages, the HTTP command scopes and the file scope.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config/app_config.hpp"

using platform::GrantOrigin;

namespace {

const std::vector<std::string> any_web_url = {"https://*/**", "https://*:*/**", "http://*/**", "http://*:*/**"};

std::string plugin_of(const std::string& key) { return key.substr(0, key.find(':')); }

}  // namespace

TEST(GrantTable, OwnPagesMayCallEachOf188OperationsInEveryWindow) {
    auto table = quenda::grant_table();
    std::map<std::string, int> own_grants;  // key -> grants
    for (const auto& grant : table->grants) {
        if (grant.origin != GrantOrigin::own_pages) continue;
        EXPECT_EQ(grant.windows, std::vector<std::string>{"*"}) << grant.operation;
        EXPECT_TRUE(grant.webviews.empty()) << grant.operation;
        EXPECT_EQ(std::count(grant.operation.begin(), grant.operation.end(), ':'), 1) << grant.operation;
        ++own_grants[grant.operation];
    }
    EXPECT_EQ(own_grants.size(), 188u);
    for (const auto& [key, count] : own_grants) EXPECT_EQ(count, key == "http:fetch" ? 2 : 1) << key;

    std::map<std::string, std::size_t> per_plugin;
    for (const auto& [key, count] : own_grants) ++per_plugin[plugin_of(key)];
    const std::map<std::string, std::size_t> expected = {
        {"app", 5},       {"event", 4},       {"image", 5},   {"path", 8},
        {"resources", 1}, {"webview", 5},     {"menu", 22},   {"tray", 11},
        {"window", 42},   {"autostart", 3},   {"clipboard", 6}, {"window-decoration", 1},
        {"dialog", 5},    {"global-shortcut", 4}, {"http", 4}, {"process", 2},
        {"shell", 1},     {"updater", 4},     {"fs", 26},     {"notification", 16},
        {"store", 13},
    };
    EXPECT_EQ(per_plugin, expected);

    // Spot checks of names that pages call.
    for (const char* key : {"store:get", "store:set", "fs:write_text_file", "fs:scope-app-index", "dialog:open",
                            "window:start_dragging", "global-shortcut:unregister_all", "updater:download_and_install",
                            "process:restart", "shell:open", "notification:request_permission", "menu:popup",
                            "tray:set_tooltip", "app:version", "event:listen", "webview:internal_toggle_devtools"})
        EXPECT_TRUE(own_grants.count(key)) << key;
}

TEST(GrantTable, RemotePagesMayCallOnlyTheNotificationOperations) {
    auto table = quenda::grant_table();
    std::set<std::string> remote;
    for (const auto& grant : table->grants) {
        if (grant.origin != GrantOrigin::remote_pages) continue;
        EXPECT_EQ(plugin_of(grant.operation), "notification") << grant.operation;
        EXPECT_EQ(grant.windows, std::vector<std::string>{"*"});
        EXPECT_EQ(grant.remote_urls, any_web_url);
        EXPECT_FALSE(grant.command_scope);
        EXPECT_TRUE(remote.insert(grant.operation).second) << grant.operation << " granted twice";
    }
    EXPECT_EQ(remote.size(), 16u);
}

TEST(GrantTable, NoPageMayCallOsInformationOrWindowState) {
    for (const auto& grant : quenda::grant_table()->grants) {
        EXPECT_NE(plugin_of(grant.operation), "os");
        EXPECT_NE(plugin_of(grant.operation), "window-state");
    }
}

TEST(GrantTable, EachHttpOperationCarriesItsOwnScopeOfAnyWebUrl) {
    auto table = quenda::grant_table();
    ASSERT_EQ(table->command_scopes.size(), 4u);
    for (const auto& scope : table->command_scopes) {
        EXPECT_EQ(scope.allow, any_web_url);
        EXPECT_TRUE(scope.deny.empty());
    }
    std::map<std::string, std::vector<std::optional<std::size_t>>> scoped;
    for (const auto& grant : table->grants)
        if (grant.command_scope || plugin_of(grant.operation) == "http") scoped[grant.operation].push_back(grant.command_scope);
    const std::map<std::string, std::vector<std::optional<std::size_t>>> expected = {
        {"http:fetch", {0, std::nullopt}},  // the second grant of fetch adds no address
        {"http:fetch_cancel", {1}},
        {"http:fetch_read_body", {2}},
        {"http:fetch_send", {3}},
    };
    EXPECT_EQ(scoped, expected);
}

TEST(GrantTable, FileScopeIsTheFiveDirectoriesAndTheirDirectChildren) {
    auto table = quenda::grant_table();
    EXPECT_EQ(table->file_scope_allow,
              (std::vector<std::string>{"$APPCONFIG", "$APPCONFIG/*", "$APPDATA", "$APPDATA/*", "$APPLOCALDATA",
                                        "$APPLOCALDATA/*", "$APPCACHE", "$APPCACHE/*", "$APPLOG", "$APPLOG/*"}));
    EXPECT_TRUE(table->file_scope_deny.empty());
}
