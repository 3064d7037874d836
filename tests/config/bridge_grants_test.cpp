// The grant table at work in the command bridge of a headless application: a webapp window's
// remote page cannot reach the store plug-in or the application's commands, while the home
// screen and the toolbar page can.

#include <gtest/gtest.h>

#include <atomic>

#include "config/app_config.hpp"
#include "headless/headless.hpp"
#include "platform/webview.hpp"
#include "test_support/page_app.hpp"

using platform::Json;
using platform::headless::PageAnswer;
using platform::headless::TestApp;

namespace {

// Stands in for the store plug-in: answers every call with its operation and counts them.
class CountingStore : public platform::Plugin {
public:
    std::string name() const override { return "store"; }
    bool handle_call(const std::string& operation, platform::Call& call) override {
        ++calls;
        platform::resolve_call(std::move(call), Json{{"served", operation}});
        return true;
    }
    std::atomic<int> calls{0};
};

class BridgeGrants : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_shared<CountingStore>();
        TestApp::Options options;
        options.plugins = {store_};
        options.command_handler = [this](platform::Call& call) {
            ++commands_;
            platform::resolve_call(std::move(call), nullptr);
            return true;
        };
        auto config = quenda::app_config();
        ASSERT_TRUE(config);
        platform::AppContext context;
        context.config = std::move(*config);
        context.grants = quenda::grant_table();
        app_.start(options, std::move(context));
        const platform::AppHandle& handle = app_.handle();

        // A webapp window as the launcher opens it: the remote site below, the toolbar on top.
        platform::WindowOptions window;
        window.label = "qd-search-google";
        window.title = "Google";
        auto built = platform::build_window(handle, window);
        ASSERT_TRUE(built) << built.error();
        auto site = platform::Url::parse("https://www.google.com/");
        ASSERT_TRUE(site);
        platform::ChildWebviewOptions content;
        content.label = "qd-search-google_main";
        content.address = *site;
        ASSERT_TRUE(platform::add_child_webview(*built, content));
        platform::ChildWebviewOptions toolbar;
        toolbar.label = "qd-search-google_toolbar";
        toolbar.address = platform::AppPage{"/#/toolbar"};
        ASSERT_TRUE(platform::add_child_webview(*built, toolbar));
    }

    PageAnswer call(const std::string& webview, const std::string& command, Json args = Json::object()) {
        return app_.call(command, std::move(args), webview);
    }

    std::shared_ptr<CountingStore> store_;
    std::atomic<int> commands_{0};
    test_support::PageApp app_;
};

}  // namespace

TEST_F(BridgeGrants, OwnPagesReachTheStorePlugin) {
    for (const char* webview : {"main", "qd-search-google_toolbar"}) {
        auto answer = call(webview, "store:get", {{"key", "apps"}});
        ASSERT_TRUE(answer.answer.resolved) << webview << ": " << answer.answer.message;
        EXPECT_EQ(answer.answer.value, (Json{{"served", "get"}}));
    }
    EXPECT_EQ(store_->calls, 2);
}

TEST_F(BridgeGrants, RemotePageIsRefusedBeforeThePluginOrCommandRuns) {
    auto store = call("qd-search-google_main", "store:get", {{"key", "apps"}});
    EXPECT_FALSE(store.answer.resolved);
    EXPECT_NE(store.answer.message.find("store:get not allowed"), std::string::npos) << store.answer.message;
    EXPECT_NE(store.answer.message.find("remote pages"), std::string::npos) << store.answer.message;
    EXPECT_EQ(store_->calls, 0);

    auto eval = call("qd-search-google_main", "run_eval", {{"label", "main"}, {"code", "alert(1)"}});
    EXPECT_FALSE(eval.answer.resolved);
    EXPECT_NE(eval.answer.message.find("run_eval not allowed"), std::string::npos) << eval.answer.message;
    EXPECT_EQ(commands_, 0);

    // The own pages' commands still arrive.
    EXPECT_TRUE(call("qd-search-google_toolbar", "run_eval", {{"label", "x"}, {"code", ""}}).answer.resolved);
    EXPECT_EQ(commands_, 1);
}

TEST_F(BridgeGrants, RemotePageNotificationsPassTheGrantsOsInformationNeverDoes) {
    // No notification plug-in is registered here: "not found" shows the grants let it through.
    auto notify = call("qd-search-google_main", "notification:notify", {{"title", "hi"}});
    EXPECT_EQ(notify.answer.message, "Command notification:notify not found");

    for (const char* webview : {"main", "qd-search-google_main"}) {
        auto os = call(webview, "os:platform");
        EXPECT_FALSE(os.answer.resolved);
        EXPECT_NE(os.answer.message.find("os:platform not allowed"), std::string::npos) << os.answer.message;
    }
}
