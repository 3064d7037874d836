#pragma once
// An application on the headless backend with window "main" (626 x 720, the page "index.html")
// and one webapp window laid out the way the native host lays it out: "qd-search-site", 360 x
// 640 logical pixels, its toolbar web view (an own page, 40 high) above its content web view (a
// remote site). Pages call through the bridge as a page of either would.

#include <gtest/gtest.h>

#include <memory>

#include "headless/headless.hpp"
#include "headless/window_controls.hpp"
#include "platform/url.hpp"
#include "platform/webview.hpp"
#include "test_support/page_app.hpp"

namespace window_test {

using platform::Json;

inline constexpr const char* webapp = "qd-search-site";
inline constexpr const char* toolbar = "qd-search-site_toolbar";
inline constexpr const char* content = "qd-search-site_main";

class WindowFixture : public ::testing::Test {
protected:
    // Physical pixels per logical pixel of every window and of the screen.
    virtual double scale_factor() const { return 1.0; }

    void SetUp() override {
        platform::headless::TestApp::Options options;
        options.scale_factor = scale_factor();
        options.screen = {1920, 1080};
        app_ = std::make_unique<platform::headless::TestApp>(options, platform::headless::test_context());
        auto started = app_->started();
        ASSERT_TRUE(started) << started.error();
        handle_ = *started;

        platform::WindowOptions window;
        window.label = webapp;
        window.title = "Local Site";
        window.inner_size = {360, 640};
        window.decorations = false;
        ASSERT_TRUE(platform::build_window(handle_, window));
        platform::ChildWebviewOptions bar;
        bar.label = toolbar;
        bar.address = platform::AppPage{"/#/toolbar"};
        bar.size = {360, 40};
        ASSERT_TRUE(platform::add_child_webview({handle_, webapp}, bar));
        platform::ChildWebviewOptions site;
        site.label = content;
        site.address = *platform::Url::parse("https://example.com/");
        site.position = {0, 40};
        site.size = {360, 600};
        ASSERT_TRUE(platform::add_child_webview({handle_, webapp}, site));
    }

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }
    platform::headless::HeadlessWindowControls& controls() { return platform::headless::controls_of(backend()); }

    // A call from the page of the web view; its answer.
    platform::CallAnswer call_from(const std::string& webview, const std::string& command, Json args) {
        return test_support::page_call(backend(), command, std::move(args), webview).answer;
    }
    platform::CallAnswer call(const std::string& command, Json args) { return call_from("main", command, std::move(args)); }

    // The value of a call that must succeed.
    Json value(const std::string& command, Json args) { return test_support::page_value(backend(), command, std::move(args)); }

    // The operations recorded for the window, in order.
    std::vector<std::string> operations(const std::string& label) {
        auto window = backend().window(label);
        return window ? window->operations : std::vector<std::string>{};
    }

    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
};

}  // namespace window_test
