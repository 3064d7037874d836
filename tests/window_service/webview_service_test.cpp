// The web-view service: the web views with their windows, where they sit, and the calling
// page's inspector.

#include "window_fixture.hpp"

namespace window_test {
namespace {

using Webviews = WindowFixture;

// The answer lists window "main" with its single web view of the same label, then the webapp
// window's toolbar and content web views, in this order.
TEST_F(Webviews, ListsEveryWebViewWithItsWindow) {
    EXPECT_EQ(value("webview:get_all_webviews", Json::object()),
              Json({{{"label", "main"}, {"windowLabel", "main"}},
                    {{"label", toolbar}, {"windowLabel", webapp}},
                    {{"label", content}, {"windowLabel", webapp}}}));
}

// The toolbar was given no position, so it sits at the window's origin, and the content sits 40
// below it. At scale 1.0 the logical and physical values are the same.
TEST_F(Webviews, PlacesInTheWindow) {
    EXPECT_EQ(value("webview:webview_position", {{"label", toolbar}}), (Json{{"x", 0}, {"y", 0}}));
    EXPECT_EQ(value("webview:webview_size", {{"label", toolbar}}), (Json{{"width", 360}, {"height", 40}}));
    EXPECT_EQ(value("webview:webview_position", {{"label", content}}), (Json{{"x", 0}, {"y", 40}}));
    EXPECT_EQ(value("webview:webview_size", {{"label", content}}), (Json{{"width", 360}, {"height", 600}}));
    // The label names a window, not a web view, so the web-view lookup fails with this message.
    EXPECT_EQ(call("webview:webview_size", {{"label", webapp}}).message, "webview not found: qd-search-site");
    // A call without a label is refused.
    EXPECT_FALSE(call("webview:webview_position", Json::object()).resolved);
}

TEST_F(Webviews, TheInspectorToggledIsTheCallingPages) {
    // Only the calling page's web view, the toolbar, opens its inspector; main's stays closed. A
    // second call closes it again.
    EXPECT_EQ(call_from(toolbar, "webview:internal_toggle_devtools", Json::object()).value, nullptr);
    EXPECT_TRUE(backend().webview(toolbar)->devtools_open);
    EXPECT_FALSE(backend().webview("main")->devtools_open);
    EXPECT_TRUE(call_from(toolbar, "webview:internal_toggle_devtools", Json::object()).resolved);
    EXPECT_FALSE(backend().webview(toolbar)->devtools_open);
}

// A page's request for a new window is refused, and the window list stays as it was.
TEST_F(Webviews, PagesDoNotOpenWindows) {
    auto answer = call("webview:create_webview_window", {{"options", {{"label", "popup"}, {"url", "https://example.com"}}}});
    EXPECT_FALSE(answer.resolved);
    EXPECT_NE(answer.message.find("not supported"), std::string::npos) << answer.message;
    EXPECT_EQ(value("window:get_all_windows", Json::object()), Json({"main", webapp}));
}

class ScaledWebviews : public WindowFixture {
protected:
    double scale_factor() const override { return 2.0; }
};

// At scale 2.0 the content's logical y of 40 reads as 80, and its 360 x 600 reads as 720 x 1200.
TEST_F(ScaledWebviews, PlacesAreInPhysicalPixels) {
    EXPECT_EQ(value("webview:webview_position", {{"label", content}}), (Json{{"x", 0}, {"y", 80}}));
    EXPECT_EQ(value("webview:webview_size", {{"label", content}}), (Json{{"width", 720}, {"height", 1200}}));
}

}  // namespace
}  // namespace window_test
