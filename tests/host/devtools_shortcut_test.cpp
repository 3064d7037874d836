// The developer-tools shortcut: the global-shortcut plug-in that register_devtools_shortcut
// adds, the handler's choice of shortcuts, and the toggle of web view "main".

#include <gtest/gtest.h>

#include "devtools/devtools.hpp"
#include "host_test_support.hpp"
#include "platform/plugin.hpp"
#include "devtools/devtools_shortcut.hpp"
#include "plugins/plugins.hpp"

using platform::Shortcut;
using platform::ShortcutEvent;
using platform::ShortcutState;
using platform::headless::TestApp;

namespace {

Shortcut shortcut(const std::string& text) { return *platform::parse_shortcut(text); }

class DevtoolsShortcut : public ::testing::Test {
protected:
    void start(TestApp::Options options = {}, platform::AppContext context = platform::headless::test_context()) {
        options.setup_hook = [](const platform::AppHandle& app) {
            quenda::register_devtools_shortcut(app);
            return platform::Status::success();
        };
        app_ = std::make_unique<TestApp>(options, std::move(context));
        auto handle = app_->started();
        ASSERT_TRUE(handle) << handle.error();
        handle_ = *handle;
    }

    bool devtools_open() { return app_->backend().webview("main")->devtools_open; }
    void press(const std::string& text, ShortcutState state = ShortcutState::pressed) {
        app_->backend().press_shortcut(shortcut(text), state);
    }

    std::unique_ptr<TestApp> app_;
    platform::AppHandle handle_;
};

}  // namespace

TEST_F(DevtoolsShortcut, ControlShiftIOpensAndClosesTheDeveloperToolsOnPress) {
    start();
    EXPECT_EQ(platform::plugin_names(handle_).back(), "global-shortcut");
    EXPECT_EQ(app_->backend().grabbed_shortcuts(), std::vector<std::string>{"Control+Shift+KeyI"});
    EXPECT_FALSE(devtools_open());

    press("Control+Shift+I");
    EXPECT_TRUE(devtools_open());
    press("Control+Shift+I", ShortcutState::released);
    EXPECT_TRUE(devtools_open());
    press("Control+Shift+I");
    EXPECT_FALSE(devtools_open());
    press("Control+Shift+I", ShortcutState::released);
    EXPECT_FALSE(devtools_open());
    // Closed by hand in between: the next press opens them again.
    press("Control+Shift+I");
    ASSERT_TRUE(devtools_open());
    ASSERT_TRUE(platform::hide_devtools(*platform::find_webview(handle_, "main")));
    press("Control+Shift+I");
    EXPECT_TRUE(devtools_open());
}

TEST_F(DevtoolsShortcut, TheHandlerActsOnControlShiftIUnlessAltAndSuperAreBothIn) {
    start();
    struct Case {
        const char* text;
        ShortcutState state;
        bool toggles;
    } cases[] = {
        {"Control+Shift+I", ShortcutState::pressed, true},
        {"Control+Shift+I", ShortcutState::released, false},
        {"Control+Shift+Alt+I", ShortcutState::pressed, true},
        {"Control+Shift+Super+I", ShortcutState::pressed, true},
        {"Control+Shift+Alt+Super+I", ShortcutState::pressed, false},
        {"Alt+Super+I", ShortcutState::pressed, false},
        {"Control+I", ShortcutState::pressed, false},
        {"Shift+I", ShortcutState::pressed, false},
        {"Control+Shift+K", ShortcutState::pressed, false},
        {"Control+Shift+1", ShortcutState::pressed, false},
        {"Alt+F", ShortcutState::pressed, false},
        {"Alt+H", ShortcutState::pressed, false},
        {"Alt+W", ShortcutState::pressed, false},
        {"Alt+D", ShortcutState::pressed, false},
    };
    for (const auto& c : cases) {
        bool before = devtools_open();
        auto key = shortcut(c.text);
        quenda::on_devtools_shortcut(handle_, key, ShortcutEvent{key.id(), c.state});
        EXPECT_EQ(devtools_open() != before, c.toggles) << c.text;
    }
}

TEST_F(DevtoolsShortcut, AKeyHeldByAnotherProgramIsReportedAndStartUpGoesOn) {
    TestApp::Options options;
    options.taken_shortcuts = {"Control+Shift+KeyI"};
    testing::internal::CaptureStderr();
    start(options);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("global-shortcut: could not register Control+Shift+KeyI"), std::string::npos) << errors;
    EXPECT_TRUE(app_->backend().grabbed_shortcuts().empty());
    EXPECT_EQ(platform::plugin_names(handle_).back(), "global-shortcut");
    press("Control+Shift+I");
    EXPECT_FALSE(devtools_open());
}

TEST_F(DevtoolsShortcut, WithoutWindowMainNothingHappens) {
    auto context = platform::headless::test_context();
    context.config.windows.clear();
    start({}, context);
    press("Control+Shift+I");
    quenda::toggle_main_devtools(handle_);
    EXPECT_TRUE(app_->backend().window_labels().empty());
    EXPECT_EQ(app_->backend().grabbed_shortcuts(), std::vector<std::string>{"Control+Shift+KeyI"});
}

TEST(GlobalShortcutPlugin, RefusesAShortcutTextThatDoesNotParse) {
    auto plugin = plugins::register_global_shortcut({"Control+Shift+I", "Control+Nope+I"}, nullptr);
    EXPECT_FALSE(plugin);
    auto fine = plugins::register_global_shortcut({"Control+Shift+I", "Alt+F"}, nullptr);
    ASSERT_TRUE(fine);
    EXPECT_EQ((*fine)->name(), "global-shortcut");
}
