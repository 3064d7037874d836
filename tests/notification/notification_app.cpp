#include "notification_app.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "platform/webview.hpp"
#include "platform/window.hpp"
#include "plugins/plugins.hpp"

namespace notification_tests {

NotificationApp::NotificationApp() {
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::notification_plugin()};
    options.command_handler = [count = app_commands_](platform::Call& call) {
        ++*count;
        platform::resolve_call(std::move(call), "handled");
        return true;
    };
    app_ = std::make_unique<platform::headless::TestApp>(std::move(options), platform::headless::test_context());
    auto started = app_->started();
    if (!started) throw std::runtime_error("the test application did not start: " + started.error());
    handle_ = *started;
}

NotificationApp::~NotificationApp() = default;

void NotificationApp::add_remote_page(const std::string& label, const std::string& url) {
    auto window = platform::find_window(handle_, "main");
    ASSERT_TRUE(window);
    auto parsed = platform::Url::parse(url);
    ASSERT_TRUE(parsed) << parsed.error();
    platform::ChildWebviewOptions options;
    options.label = label;
    options.address = *parsed;
    ASSERT_TRUE(platform::add_child_webview(*window, options));
}

platform::CallAnswer NotificationApp::call(const std::string& command, Json args, const std::string& webview) {
    auto answer = backend().call_from_page(webview, command, std::move(args));
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << command << " was never answered";
        return {};
    }
    return answer.get().answer;
}

Json NotificationApp::value(const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump() + " from " + webview;
    auto answer = call(command, std::move(args), webview);
    EXPECT_TRUE(answer.resolved) << shown << " was rejected: " << answer.message;
    return answer.resolved ? answer.value : Json(nullptr);
}

std::string NotificationApp::rejection(const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump() + " from " + webview;
    auto answer = call(command, std::move(args), webview);
    EXPECT_FALSE(answer.resolved) << shown << " resolved with " << answer.value.dump();
    return answer.message;
}

bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace notification_tests
