// The OS-information and window-decoration plug-ins: registered under their names; the one
// has nothing to serve, the other's snap overlay answers null.

#include <gtest/gtest.h>

#include "headless/headless.hpp"
#include "plugins/plugins.hpp"

using platform::Json;
using platform::headless::TestApp;

TEST(SmallPlugins, OsServesNothingAndSnapOverlayAnswersNull) {
    TestApp::Options options;
    options.plugins = {plugins::os_plugin(), plugins::window_decoration_plugin()};
    TestApp app(options, platform::headless::test_context());
    auto started = app.started();
    ASSERT_TRUE(started);
    EXPECT_EQ(platform::plugin_names(*started), (std::vector<std::string>{"os", "window-decoration"}));

    auto snap = app.backend().call_from_page("main", "window-decoration:show_snap_overlay", Json::object()).get();
    EXPECT_TRUE(snap.answer.resolved) << snap.answer.message;
    EXPECT_TRUE(snap.answer.value.is_null());

    for (const char* command : {"os:platform", "os:version", "window-decoration:maximize"}) {
        auto answer = app.backend().call_from_page("main", command, Json::object()).get();
        EXPECT_FALSE(answer.answer.resolved) << command;
    }
}
