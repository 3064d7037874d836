// Window events reach the pages as events emitted to the window's label: the page that listens
// with its own window as the target hears its window only, a page that listens without a target
// hears every window.

#include "window_fixture.hpp"

namespace window_test {
namespace {

using WindowEvents = WindowFixture;

std::vector<platform::headless::ReceivedEvent> received_by(platform::headless::HeadlessBackend& backend,
                                                           const std::string& webview) {
    std::vector<platform::headless::ReceivedEvent> found;
    for (auto& event : backend.received_events())
        if (event.webview_label == webview) found.push_back(event);
    return found;
}

TEST_F(WindowEvents, EachPageHearsItsOwnWindow) {
    for (const char* name : {"window://moved", "window://resized", "window://focus", "window://blur"}) {
        backend().listen(toolbar, name, std::string(webapp));
        backend().listen("main", name, std::string("main"));
    }
    controls().user_moves(webapp, {3, 120});
    EXPECT_EQ(call_from(toolbar, "window:set_size", {{"label", webapp}, {"value", {{"type", "Logical"}, {"width", 400}, {"height", 500}}}})
                  .resolved,
              true);
    controls().user_focuses(webapp, true);
    controls().user_focuses("main", true);  // the webapp window loses the focus to it
    backend().drain();

    auto toolbar_heard = received_by(backend(), toolbar);
    ASSERT_EQ(toolbar_heard.size(), 4u);
    EXPECT_EQ(toolbar_heard[0].event, "window://moved");
    EXPECT_EQ(toolbar_heard[0].payload, (Json{{"x", 3}, {"y", 120}}));
    EXPECT_EQ(toolbar_heard[1].event, "window://resized");
    EXPECT_EQ(toolbar_heard[1].payload, (Json{{"width", 400}, {"height", 500}}));
    EXPECT_EQ(toolbar_heard[2].event, "window://focus");
    EXPECT_EQ(toolbar_heard[3].event, "window://blur");

    // Window "main" had the focus at start: it lost it to the webapp window and got it back.
    auto main_heard = received_by(backend(), "main");
    ASSERT_EQ(main_heard.size(), 2u);
    EXPECT_EQ(main_heard[0].event, "window://blur");
    EXPECT_EQ(main_heard[1].event, "window://focus");
}

TEST_F(WindowEvents, APageWithoutTargetHearsEveryWindow) {
    backend().listen("main", "window://moved", std::nullopt);
    controls().user_moves(webapp, {-340, 10});
    controls().user_moves("main", {5, 6});
    backend().drain();
    auto heard = received_by(backend(), "main");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].payload, (Json{{"x", -340}, {"y", 10}}));
    EXPECT_EQ(heard[1].payload, (Json{{"x", 5}, {"y", 6}}));
    // Every event went out addressed to its window.
    std::vector<std::string> targets;
    for (const auto& delivery : backend().deliveries())
        if (delivery.event == "window://moved") targets.push_back(delivery.target.value_or("(everyone)"));
    EXPECT_EQ(targets, (std::vector<std::string>{webapp, "main"}));
}

TEST_F(WindowEvents, TheMovedPositionIsWhereTheWindowNowIs) {
    // The edge hider reads the position again after a move and must find the same place.
    backend().listen(toolbar, "window://moved", std::string(webapp));
    controls().user_moves(webapp, {1560, 200});
    backend().drain();
    auto heard = received_by(backend(), toolbar);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(value("window:inner_position", {{"label", webapp}}), heard[0].payload);
}

TEST_F(WindowEvents, NativeWatchersStillHearTheirWindow) {
    std::vector<std::string> seen;
    ASSERT_TRUE(platform::watch_window_events({handle_, webapp}, [&seen](const platform::WindowEvent& event) {
        if (std::holds_alternative<platform::WindowResized>(event)) seen.push_back("resized");
    }));
    backend().resize_window(webapp, {500, 600});
    EXPECT_EQ(seen, (std::vector<std::string>{"resized"}));
}

}  // namespace
}  // namespace window_test
