// Window and web-view operations on the headless backend: the label rules every backend keeps,
// and the threading rule (at once on the event-loop thread, posted in order from elsewhere).

#include <gtest/gtest.h>

#include <thread>

#include "headless/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/webview.hpp"

using platform::headless::TestApp;

namespace {

platform::WindowOptions window_named(const std::string& label) {
    platform::WindowOptions options;
    options.label = label;
    return options;
}

}  // namespace

TEST(WindowOps, LabelRules) {
    TestApp app({}, platform::headless::test_context());
    auto handle = app.started();
    ASSERT_TRUE(handle) << handle.error();
    struct Case {
        std::string label;
        bool accepted;
    } cases[] = {
        {"qd-search-google", true},
        {"qd-1b9d6bcd-bbfd-4b2d-9b5d-ab8dfbbd4bed-x_y", true},
        {"a/b:c_d-e", true},
        {"main", false},          // taken by the configured window
        {"qd-search-google", false},  // taken by the first case
        {"", false},
        {"qd search", false},
        {"qd-ü", false},
        {"qd.search", false},
        {"qd-search\n", false},
    };
    for (const auto& c : cases) {
        auto built = platform::build_window(*handle, window_named(c.label));
        EXPECT_EQ(built.ok(), c.accepted) << '"' << c.label << '"' << (built.ok() ? "" : " " + built.error());
    }
    auto window = platform::find_window(*handle, "a/b:c_d-e");
    ASSERT_TRUE(window);
    platform::ChildWebviewOptions options;
    options.label = "main";  // the window-filling web view of window "main" has it
    EXPECT_FALSE(platform::add_child_webview(*window, options));
    options.label = "bad label";
    EXPECT_FALSE(platform::add_child_webview(*window, options));
    options.label = "a_main";
    EXPECT_TRUE(platform::add_child_webview(*window, options));
    EXPECT_FALSE(platform::add_child_webview(*window, options));  // now taken
    EXPECT_FALSE(platform::find_webview(*handle, "a"));
    EXPECT_FALSE(platform::set_window_title({*handle, "missing"}, "x"));
    EXPECT_FALSE(platform::set_webview_size({*handle, "missing"}, {1, 1}));
}

TEST(WindowOps, OnTheLoopThreadOperationsTakeEffectAtOnce) {
    TestApp::Options options;
    std::vector<std::string> seen;
    options.setup_hook = [&](const platform::AppHandle& app) -> platform::Status {
        auto main = platform::find_window(app, "main");
        if (!main) return platform::make_error("no main");
        (void)platform::set_window_decorations(*main, false);
        seen.push_back(platform::find_window(app, "main") ? "found" : "missing");
        auto built = platform::build_window(app, window_named("second"));
        seen.push_back(built ? "built" : built.error());
        seen.push_back(platform::find_window(app, "second") ? "found" : "missing");
        return platform::Status::success();
    };
    TestApp app(options, platform::headless::test_context());
    ASSERT_TRUE(app.started());
    EXPECT_EQ(seen, (std::vector<std::string>{"found", "built", "found"}));
    EXPECT_FALSE(app.backend().window("main")->decorations);
}

TEST(WindowOps, FromAnotherThreadOperationsRunOnTheLoopInTheOrderRequested) {
    TestApp app({}, platform::headless::test_context());
    auto handle = app.started();
    ASSERT_TRUE(handle);
    auto main = *platform::find_window(*handle, "main");
    std::promise<void> done;
    platform::spawn_task([&] {
        for (int i = 0; i < 50; ++i) (void)platform::set_window_title(main, "title " + std::to_string(i));
        (void)platform::set_window_decorations(main, false);
        (void)platform::show_window(main);
        (void)platform::focus_window(main);
        done.set_value();
    });
    done.get_future().wait();
    auto record = app.backend().window("main");
    EXPECT_EQ(record->title, "title 49");
    ASSERT_GE(record->operations.size(), 3u);
    auto n = record->operations.size();
    EXPECT_EQ(record->operations[n - 3], "decorations:false");
    EXPECT_EQ(record->operations[n - 2], "show");
    EXPECT_EQ(record->operations[n - 1], "focus");
}

TEST(WindowOps, AQueryAfterTheLoopHasEndedFailsInsteadOfHanging) {
    auto app = std::make_unique<TestApp>(TestApp::Options{}, platform::headless::test_context());
    auto handle = app->started();
    ASSERT_TRUE(handle);
    platform::AppHandle kept = *handle;
    EXPECT_EQ(app->stop(7), 7);
    auto title = platform::set_window_title({kept, "main"}, "late");
    EXPECT_FALSE(title.ok());
}
