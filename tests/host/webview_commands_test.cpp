// nav_to, run_eval, get_current_window_url and handle_macos_dock, called from the main page
// against the web views of a webapp window.

#include <gtest/gtest.h>

#include "host_test_support.hpp"
#include "commands/commands.hpp"

using host_test::TempDir;
using platform::Json;
using platform::headless::TestApp;

namespace {

// Each test starts from a headless app whose command handler is the real dispatcher, with one
// webapp window opened through init_remote_webview; the tests then address that window's web views
// by the labels defined below and read back what the headless backend recorded.
class WebviewCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The script is written before the app is created, so it is already under the resource
        // directory whenever the app looks there; its content is a single statement.
        host_test::write_file(resources_.path() / "assets/quenda-script.min.js", "1;");
        TestApp::Options options;
        options.command_handler = quenda::dispatch_command;
        options.resource_directory = resources_.path();
        app_ = std::make_unique<TestApp>(options, platform::headless::test_context());
        // A failed start ends SetUp here, and Google Test then skips the test body.
        ASSERT_TRUE(app_->started());
        // Holds every field of the Webview record; its url is the address get_current_window_url
        // reports before any navigation.
        Json record{{"label", "google"}, {"title", "Google"}, {"url", "https://www.google.com/search?q=1"},
                    {"icon", ""},        {"width", 375},      {"height", 667},
                    {"x", 0},            {"y", 0},            {"is_top", false},
                    {"opacity", 100},    {"useragent", ""},   {"account_multi_label", ""}};
        auto opened = call("init_remote_webview", {{"webview", record}, {"group", "search"}, {"enableAccountMulti", false}});
        ASSERT_TRUE(opened.resolved) << opened.message;
    }

    platform::CallAnswer call(const std::string& command, Json args) {
        return host_test::call(app_->backend(), command, std::move(args));
    }
    // Addresses loaded so far in the labelled web view, in order; an empty list shows that a
    // refused command loaded nothing.
    std::vector<std::string> navigations(const std::string& label) { return app_->backend().webview(label)->navigations; }

    TempDir resources_;
    std::unique_ptr<TestApp> app_;
};

// Labels of the window's content and toolbar web views; the window's own label, their common
// prefix, names no web view, which the refusal cases rely on.
const std::string content = "qd-search-google_main";
const std::string toolbar = "qd-search-google_toolbar";

}  // namespace

TEST_F(WebviewCommands, NavToLoadsAnAbsoluteUrlInTheLabelledWebView) {
    auto answer = call("nav_to", {{"label", content}, {"url", "https://example.com/a?b=1#c"}});
    ASSERT_TRUE(answer.resolved) << answer.message;
    EXPECT_EQ(answer.value, nullptr);
    // Compared against the parser's serialised form rather than the raw text, so the check holds
    // whatever normalisation href applies.
    EXPECT_EQ(navigations(content), std::vector<std::string>{platform::Url::parse("https://example.com/a?b=1#c")->href()});
    // The toolbar and the main page are web views too.
    EXPECT_TRUE(call("nav_to", {{"label", toolbar}, {"url", "https://example.org"}}).resolved);
    EXPECT_EQ(navigations(toolbar).size(), 1u);
}

TEST_F(WebviewCommands, NavToRefusesUnknownLabelsAndUrlsThatDoNotParse) {
    struct Case {
        std::string label;
        std::string url;
        std::string reason;
    } cases[] = {
        {"qd-search-google", "https://example.com", "no web view"},  // a window label names no web view
        {"QD-SEARCH-GOOGLE_MAIN", "https://example.com", "no web view"},
        {"", "https://example.com", "no web view"},
        {content, "https://", "not an absolute URL"},
        {content, "", "not an absolute URL"},
        {content, "example.com", "not an absolute URL"},
    };
    for (const auto& c : cases) {
        auto answer = call("nav_to", {{"label", c.label}, {"url", c.url}});
        EXPECT_FALSE(answer.resolved) << c.label << " " << c.url;
        EXPECT_NE(answer.message.find("nav_to failed: " + c.reason), std::string::npos) << answer.message;
    }
    // After every case, no web view, the main page included, has recorded a navigation, so a
    // refusal comes before anything is loaded.
    EXPECT_TRUE(navigations(content).empty());
    EXPECT_TRUE(navigations(toolbar).empty());
    EXPECT_TRUE(navigations("main").empty());
}

TEST_F(WebviewCommands, RunEvalHandsTheCodeOverUnchanged) {
    const std::string scripts[] = {"location.reload()", "throw new Error('x')", "", "'\\u2028'; /* \" */"};
    // The scripts include an empty one, one that throws and one with escapes and comment markers;
    // each still resolves with null.
    for (const auto& code : scripts) {
        auto answer = call("run_eval", {{"label", content}, {"code", code}});
        ASSERT_TRUE(answer.resolved) << answer.message;
        EXPECT_EQ(answer.value, nullptr);
    }
    // Order and bytes must match exactly, and the toolbar receives none of the scripts.
    EXPECT_EQ(app_->backend().webview(content)->evaluated, std::vector<std::string>(std::begin(scripts), std::end(scripts)));
    EXPECT_TRUE(app_->backend().webview(toolbar)->evaluated.empty());
    EXPECT_FALSE(call("run_eval", {{"label", "qd-search-google"}, {"code", "1"}}).resolved);
}

TEST_F(WebviewCommands, CurrentUrlIsTheSerialisedAddressOfTheShownDocument) {
    auto start = call("get_current_window_url", {{"label", content}});
    ASSERT_TRUE(start.resolved) << start.message;
    EXPECT_EQ(start.value, "https://www.google.com/search?q=1");

    ASSERT_TRUE(call("nav_to", {{"label", content}, {"url", "https://example.com"}}).resolved);
    auto bare = call("get_current_window_url", {{"label", content}});
    ASSERT_TRUE(bare.resolved) << bare.message;
    EXPECT_EQ(bare.value, "https://example.com/");  // a bare host has the path "/"

    auto own = call("get_current_window_url", {{"label", toolbar}});
    // A web view showing the app's own page reports the headless own origin followed by its hash
    // route.
    EXPECT_EQ(own.value, std::string(platform::headless::own_origin) + "/#/toolbar");
    EXPECT_FALSE(call("get_current_window_url", {{"label", "qd-search-google"}}).resolved);
}

// Both hide values resolve with null and leave the window's recorded operations and the number of
// windows as they were.
TEST_F(WebviewCommands, DockCommandChangesNothing) {
    auto before = *app_->backend().window("qd-search-google");
    for (bool hide : {true, false}) {
        auto answer = call("handle_macos_dock", {{"isHide", hide}});
        ASSERT_TRUE(answer.resolved);
        EXPECT_EQ(answer.value, nullptr);
    }
    EXPECT_EQ(app_->backend().window("qd-search-google")->operations, before.operations);
    EXPECT_EQ(app_->backend().window_labels().size(), 2u);
}
