// The framework services that pages call like plug-ins: resources, events, app identity, paths.

#include <gtest/gtest.h>

#include <cstdlib>

#include "headless/headless.hpp"
#include "platform/resources.hpp"

using platform::Json;
using platform::headless::TestApp;

namespace {

class ClosingResource : public platform::Resource {
public:
    explicit ClosingResource(bool* closed) : closed_(closed) {}
    void close() override { *closed_ = true; }

private:
    bool* closed_;
};

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOME", "/home/quenda-test", 1);
        setenv("XDG_DATA_HOME", "/data", 1);
        setenv("XDG_CONFIG_HOME", "/config", 1);
        TestApp::Options options;
        options.resource_directory = "/opt/quenda";
        app_ = std::make_unique<TestApp>(options, platform::headless::test_context());
        auto started = app_->started();
        ASSERT_TRUE(started) << started.error();
        handle_ = *started;
    }

    platform::CallAnswer call(const std::string& command, Json args) {
        return app_->backend().call_from_page("main", command, std::move(args)).get().answer;
    }

    Json value(const std::string& command, Json args) {
        auto answer = call(command, std::move(args));
        EXPECT_TRUE(answer.resolved) << command << ": " << answer.message;
        return answer.value;
    }

    std::unique_ptr<TestApp> app_;
    platform::AppHandle handle_;
};

}  // namespace

TEST_F(Services, ClosingAResourceClosesItOnceAndForgetsIt) {
    bool closed = false;
    auto id = platform::resource_table(handle_).add(std::make_shared<ClosingResource>(&closed));
    EXPECT_EQ(value("resources:close", {{"rid", id}}), nullptr);
    EXPECT_TRUE(closed);
    auto again = call("resources:close", {{"rid", id}});
    EXPECT_FALSE(again.resolved);
    EXPECT_EQ(again.message, "resource id " + std::to_string(id) + " is invalid");
    auto bad = call("resources:close", {{"rid", "1"}});
    EXPECT_FALSE(bad.resolved);
    EXPECT_EQ(bad.message,
              "invalid args `rid` for command `resources:close`: invalid type: string \"1\", expected a resource id");
}

TEST_F(Services, EventsReachPagesByTheTargetRules) {
    auto& backend = app_->backend();
    backend.listen("main", "greeting", std::nullopt);
    backend.listen("main", "targeted", std::string("elsewhere"));
    EXPECT_EQ(value("event:emit", {{"event", "greeting"}, {"payload", {{"text", "hi"}}}}), nullptr);
    EXPECT_EQ(value("event:emit_to", {{"target", "elsewhere"}, {"event", "targeted"}, {"payload", 5}}), nullptr);
    EXPECT_EQ(value("event:emit_to", {{"target", "other"}, {"event", "targeted"}}), nullptr);
    backend.drain();
    auto received = backend.received_events();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].payload, (Json{{"text", "hi"}}));
    EXPECT_EQ(received[1].payload, 5);
    EXPECT_FALSE(call("event:emit", {{"event", ""}}).resolved);
    EXPECT_FALSE(call("event:emit_to", {{"event", "x"}}).resolved);
}

TEST_F(Services, AppIdentityComesFromTheConfiguration) {
    EXPECT_EQ(value("app:name", Json::object()), "Quenda Test");
    EXPECT_EQ(value("app:version", Json::object()), "1.4.8");
    EXPECT_TRUE(value("app:framework_version", Json::object()).is_string());
    EXPECT_EQ(call("app:nothing", Json::object()).message, "Command app:nothing not found");
}

TEST_F(Services, PathOperations) {
    struct Case {
        const char* command;
        Json args;
        Json expected;
    } cases[] = {
        {"path:resolve_directory", {{"directory", "AppData"}}, "/data/app.quenda.test.app"},
        {"path:resolve_directory", {{"directory", "AppConfig"}, {"path", "x.json"}}, "/config/app.quenda.test.app/x.json"},
        {"path:resolve_directory", {{"directory", "Resource"}, {"path", "icons/icon.ico"}}, "/opt/quenda/icons/icon.ico"},
        {"path:resolve_directory", {{"directory", "Home"}}, "/home/quenda-test"},
        {"path:join", {{"paths", {"/backups", "Quenda_1.json"}}}, "/backups/Quenda_1.json"},
        {"path:join", {{"paths", {"a", "b", "c.txt"}}}, "a/b/c.txt"},
        {"path:normalize", {{"path", "/a/./b/../c"}}, "/a/c"},
        {"path:dirname", {{"path", "/a/b/c.txt"}}, "/a/b"},
        {"path:basename", {{"path", "/a/b/c.txt"}}, "c.txt"},
        {"path:basename", {{"path", "/a/b/c.txt"}, {"ext", ".txt"}}, "c"},
        {"path:extname", {{"path", "/a/b/c.tar.gz"}}, "gz"},
        {"path:extname", {{"path", "/a/b/c"}}, ""},
        {"path:is_absolute", {{"path", "/a"}}, true},
        {"path:is_absolute", {{"path", "a"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(value(c.command, c.args), c.expected) << c.command << " " << c.args.dump();

    EXPECT_EQ(call("path:resolve_directory", {{"directory", "Nowhere"}}).message, "unknown directory: Nowhere");
    EXPECT_FALSE(call("path:resolve_directory", {{"directory", "AppData"}, {"path", "/etc/passwd"}}).resolved);
    EXPECT_FALSE(call("path:join", {{"paths", "a"}}).resolved);
}

TEST_F(Services, RemotePagesCannotCallServices) {
    auto window = platform::find_window(handle_, "main");
    ASSERT_TRUE(window);
    platform::ChildWebviewOptions options;
    options.label = "site";
    options.address = *platform::Url::parse("https://example.com/");
    ASSERT_TRUE(platform::add_child_webview(*window, options));
    auto answer = app_->backend().call_from_page("site", "path:resolve_directory", {{"directory", "AppData"}}).get();
    EXPECT_FALSE(answer.answer.resolved);
}
