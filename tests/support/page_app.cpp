/*
 * Lets tests act as a page of a headless application. page_call sends a command through the
 * backend as if from a webview and waits up to 20 seconds for the answer; page_value expects a
 * resolved answer and page_rejection a rejected one, and each records a gtest failure otherwise.
 * Other helpers add child webviews to the window labelled main, or build a new window with a
 * toolbar page. PageApp owns the TestApp and keeps the handle it gave once started.
 */
#include "test_support/page_app.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/url.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"

namespace test_support {

// On timeout this records a non-fatal failure and returns a default PageAnswer, so the test
// carries on instead of blocking in get.
PageAnswer wait_answer(std::future<PageAnswer>& answer, const std::string& what) {
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " was never answered";
        return {};
    }
    return answer.get();
}

PageAnswer page_call(HeadlessBackend& backend, const std::string& command, Json args, const std::string& webview) {
    auto answer = backend.call_from_page(webview, command, std::move(args));
    return wait_answer(answer, command);
}

Json page_value(HeadlessBackend& backend, const std::string& command, Json args, const std::string& webview) {
    // The description is built before args is moved away, so failure messages still show the
    // arguments.
    std::string shown = command + " " + args.dump() + " from " + webview;
    auto answer = page_call(backend, command, std::move(args), webview).answer;
    EXPECT_TRUE(answer.resolved) << shown << " was rejected: " << answer.message;
    // A rejection yields JSON null, so callers still have a value to compare.
    return answer.resolved ? answer.value : Json(nullptr);
}

std::string page_rejection(HeadlessBackend& backend, const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump() + " from " + webview;
    auto answer = page_call(backend, command, std::move(args), webview).answer;
    EXPECT_FALSE(answer.resolved) << shown << " resolved with " << answer.value.dump();
    // The message is returned even when the call resolved; the failure above is then the only sign
    // of it.
    return answer.message;
}

void add_remote_page(const platform::AppHandle& app, const std::string& label, const std::string& url) {
    auto window = platform::find_window(app, "main");
    // A failed ASSERT_TRUE returns only from this helper, not from the test that called it.
    ASSERT_TRUE(window);
    auto parsed = platform::Url::parse(url);
    ASSERT_TRUE(parsed) << parsed.error();
    platform::ChildWebviewOptions options;
    options.label = label;
    options.address = *parsed;
    auto added = platform::add_child_webview(*window, options);
    ASSERT_TRUE(added) << added.error();
}

void add_toolbar_page(const platform::AppHandle& app, const std::string& label) {
    auto window = platform::find_window(app, "main");
    ASSERT_TRUE(window);
    platform::ChildWebviewOptions options;
    options.label = label;
    options.address = platform::AppPage{"/#/toolbar"};
    auto added = platform::add_child_webview(*window, options);
    ASSERT_TRUE(added) << added.error();
}

// Uses EXPECT rather than ASSERT because the function returns a value; the toolbar label, the
// window label plus _toolbar, is returned even when building the window failed.
std::string add_toolbar_window(const platform::AppHandle& app, const std::string& window_label) {
    platform::WindowOptions window_options;
    window_options.label = window_label;
    window_options.title = window_label;
    auto window = platform::build_window(app, window_options);
    EXPECT_TRUE(window) << window.error();
    platform::ChildWebviewOptions toolbar;
    toolbar.label = window_label + "_toolbar";
    toolbar.address = platform::AppPage{"/#/toolbar"};
    if (window) {
        auto added = platform::add_child_webview(*window, toolbar);
        EXPECT_TRUE(added) << added.error();
    }
    return toolbar.label;
}

PageApp::PageApp(platform::headless::TestApp::Options options, platform::AppContext context) {
    start(std::move(options), std::move(context));
}

PageApp::~PageApp() = default;

// Throws rather than asserting, so the constructor fails outright when the application does not
// start; handle_ is set only after success.
void PageApp::start(platform::headless::TestApp::Options options, platform::AppContext context) {
    app_ = std::make_unique<platform::headless::TestApp>(std::move(options), std::move(context));
    auto started = app_->started();
    if (!started) throw std::runtime_error("the test application did not start: " + started.error());
    handle_ = *started;
}

}  // namespace test_support
