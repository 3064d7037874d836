// The command dispatcher and its bindings, through the command bridge of a headless application:
// exact names, argument rejections, and which thread answers which command.

#include <gtest/gtest.h>

#include "headless/headless.hpp"
#include "test_support/page_app.hpp"
#include "commands/commands.hpp"

using platform::Json;
using platform::headless::PageAnswer;
using platform::headless::TestApp;

namespace {

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::Options options;
        options.command_handler = quenda::dispatch_command;
        options.screen = {2560, 1440};
        app_.start(options, platform::headless::test_context());
    }

    PageAnswer call(const std::string& command, Json args = Json::object(), const std::string& webview = "main") {
        return app_.call(command, std::move(args), webview);
    }

    std::string rejection(const std::string& command, Json args = Json::object()) {
        return app_.rejection(command, std::move(args));
    }

    test_support::PageApp app_;
};

Json webview_object() {
    return Json{{"label", "google"}, {"title", "Google"}, {"url", "https://www.google.com"},
                {"icon", ""},        {"width", 375},      {"height", 667},
                {"x", 0},            {"y", 0},            {"is_top", false},
                {"opacity", 100},    {"useragent", ""},   {"account_multi_label", ""}};
}

}  // namespace

TEST_F(Dispatcher, NamesThatAreNotCommandsAreNotFound) {
    for (const char* name : {"Greet", "greet ", "get_os_type2", "", "nav", "run_eval\n", "GET_OS_TYPE", "init_remote_webviews"}) {
        EXPECT_EQ(rejection(name), std::string("Command ") + name + " not found") << '"' << name << '"';
    }
}

TEST_F(Dispatcher, GreetAndOsTypeAreAnsweredOnTheEventLoopThread) {
    auto greet = call("greet", {{"name", "Ada"}});
    ASSERT_TRUE(greet.answer.resolved) << greet.answer.message;
    EXPECT_EQ(greet.answer.value, quenda::greeting("Ada"));
    EXPECT_NE(greet.answer.value.get<std::string>().find("Ada"), std::string::npos);
    EXPECT_TRUE(greet.on_loop_thread);

    for (Json args : {Json::object(), Json{{"anything", 1}}, Json(nullptr), Json::array({1, 2})}) {
        auto os = call("get_os_type", args);
        ASSERT_TRUE(os.answer.resolved) << args.dump();
        EXPECT_EQ(os.answer.value, "Windows");
        EXPECT_TRUE(os.on_loop_thread);
    }
    auto bytes = app_.backend().call_from_page_bytes("main", "get_os_type", {1, 2, 3}).get();
    EXPECT_EQ(bytes.answer.value, "Windows");
}

TEST_F(Dispatcher, TaskCommandsAreAnsweredOnWorkerThreads) {
    auto size = call("get_window_size", {{"arbitrary", Json::object()}});
    ASSERT_TRUE(size.answer.resolved) << size.answer.message;
    EXPECT_EQ(size.answer.value.dump(), "[2560,1440]");
    EXPECT_TRUE(size.on_worker_thread);
    EXPECT_FALSE(size.on_loop_thread);

    auto dock = call("handle_macos_dock", {{"isHide", true}});
    ASSERT_TRUE(dock.answer.resolved) << dock.answer.message;
    EXPECT_EQ(dock.answer.value, nullptr);
    EXPECT_TRUE(dock.on_worker_thread);

    auto rejected = call("nav_to", Json::object());
    EXPECT_FALSE(rejected.answer.resolved);
    EXPECT_TRUE(rejected.on_worker_thread);
}

TEST_F(Dispatcher, ArgumentRejectionTexts) {
    struct Case {
        const char* command;
        Json args;
        const char* text;
    } cases[] = {
        {"nav_to", Json::object(), "invalid args `label` for command `nav_to`: command nav_to missing required key label"},
        {"nav_to", {{"label", "x_main"}}, "invalid args `url` for command `nav_to`: command nav_to missing required key url"},
        {"nav_to", {{"label", 5}, {"url", "https://a.b"}},
         "invalid args `label` for command `nav_to`: invalid type: integer `5`, expected a string"},
        {"nav_to", {{"label", nullptr}, {"url", 1}},
         "invalid args `label` for command `nav_to`: invalid type: null, expected a string"},
        {"run_eval", {{"label", "x"}, {"code", 5.5}},
         "invalid args `code` for command `run_eval`: invalid type: floating point `5.5`, expected a string"},
        {"run_eval", Json::array({"x", "code"}),
         "invalid args `label` for command `run_eval`: command run_eval missing required key label"},
        {"get_current_window_url", {{"label", true}},
         "invalid args `label` for command `get_current_window_url`: invalid type: boolean `true`, expected a string"},
        {"get_current_window_url", {{"label", Json::array()}},
         "invalid args `label` for command `get_current_window_url`: invalid type: sequence, expected a string"},
        {"handle_macos_dock", {{"isHide", "true"}},
         "invalid args `isHide` for command `handle_macos_dock`: invalid type: string \"true\", expected a boolean"},
        {"handle_macos_dock", {{"isHide", Json::object()}},
         "invalid args `isHide` for command `handle_macos_dock`: invalid type: map, expected a boolean"},
        {"handle_macos_dock", {{"ishide", true}},
         "invalid args `isHide` for command `handle_macos_dock`: command handle_macos_dock missing required key isHide"},
        {"greet", {{"name", nullptr}}, "invalid args `name` for command `greet`: invalid type: null, expected a string"},
        {"greet", Json::object(), "invalid args `name` for command `greet`: command greet missing required key name"},
        {"init_remote_webview", {{"webview", nullptr}},
         "invalid args `webview` for command `init_remote_webview`: invalid type: null, expected struct Webview"},
        {"init_remote_webview", {{"webview", "google"}},
         "invalid args `webview` for command `init_remote_webview`: invalid type: string \"google\", expected struct Webview"},
        {"init_remote_webview", {{"webview", 7}},
         "invalid args `webview` for command `init_remote_webview`: invalid type: integer `7`, expected struct Webview"},
        {"init_remote_webview", {{"group", "search"}, {"enableAccountMulti", false}},
         "invalid args `webview` for command `init_remote_webview`: command init_remote_webview missing required key webview"},
        {"init_remote_webview", {{"webview", [] { auto w = webview_object(); w.erase("url"); return w; }()}},
         "invalid args `webview` for command `init_remote_webview`: missing field `url`"},
        {"init_remote_webview", {{"webview", Json::array()}, {"enableAccountMulti", 1}},
         "invalid args `webview` for command `init_remote_webview`: invalid length 0, expected struct Webview with 12 elements"},
        {"init_remote_webview", {{"webview", webview_object()}, {"enableAccountMulti", true}},
         "invalid args `group` for command `init_remote_webview`: command init_remote_webview missing required key group"},
        {"init_remote_webview", {{"webview", webview_object()}, {"group", "search"}, {"enableAccountMulti", "yes"}},
         "invalid args `enableAccountMulti` for command `init_remote_webview`: invalid type: string \"yes\", expected a boolean"},
    };
    for (const auto& c : cases) EXPECT_EQ(rejection(c.command, c.args), c.text) << c.command << " " << c.args.dump();
    // A refused webview creates no window.
    EXPECT_EQ(app_.backend().window_labels(), std::vector<std::string>{"main"});
}

TEST_F(Dispatcher, BytesPayloadIsRejectedForTheFirstKeyRead) {
    auto answer = app_.backend().call_from_page_bytes("main", "nav_to", {0x01}).get();
    EXPECT_FALSE(answer.answer.resolved);
    EXPECT_EQ(answer.answer.message,
              "invalid args `label` for command `nav_to`: command nav_to expected a value for key label but the IPC "
              "call used a bytes payload");
    // Commands that read no argument do not mind bytes.
    auto size = app_.backend().call_from_page_bytes("main", "get_window_size", {0x01}).get();
    EXPECT_TRUE(size.answer.resolved);
}

TEST_F(Dispatcher, ExtraArgumentKeysAreAccepted) {
    auto answer = call("handle_macos_dock", {{"isHide", false}, {"extra", Json{{"deep", Json::array()}}}});
    EXPECT_TRUE(answer.answer.resolved) << answer.answer.message;
}

TEST_F(Dispatcher, AFailingBodyIsRejectedAndLaterCallsAreServed) {
    auto missing = call("nav_to", {{"label", "nowhere_main"}, {"url", "https://example.com"}});
    EXPECT_FALSE(missing.answer.resolved);
    EXPECT_NE(missing.answer.message.find("nav_to failed"), std::string::npos) << missing.answer.message;
    auto eval = call("run_eval", {{"label", "nowhere"}, {"code", "1"}});
    EXPECT_FALSE(eval.answer.resolved);
    auto url = call("get_current_window_url", {{"label", "nowhere"}});
    EXPECT_FALSE(url.answer.resolved);
    // The dispatcher still serves calls afterwards.
    EXPECT_EQ(call("get_os_type").answer.value, "Windows");
    EXPECT_TRUE(call("run_eval", {{"label", "main"}, {"code", "1+1"}}).answer.resolved);
}

TEST_F(Dispatcher, ManyConcurrentCallsAreEachAnsweredOnce) {
    std::vector<std::future<PageAnswer>> answers;
    for (int i = 0; i < 200; ++i) {
        answers.push_back(app_.backend().call_from_page(
            "main", i % 2 ? "run_eval" : "get_window_size", {{"label", "main"}, {"code", std::to_string(i)}}));
    }
    for (auto& answer : answers) {
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_TRUE(answer.get().answer.resolved);
    }
    EXPECT_EQ(app_.backend().webview("main")->evaluated.size(), 100u);
}
