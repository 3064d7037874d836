// The window service as the own pages use it: each operation on the window that the page names,
// what the next question then answers, the refusals, closing, and the grant check.

#include "window_fixture.hpp"

namespace window_test {
namespace {

using Windows = WindowFixture;

// Sets or overwrites "label" in extra, so on("main", {{"value", v}}) carries both the label and
// the value.
Json on(const std::string& label, Json extra = Json::object()) {
    extra["label"] = label;
    return extra;
}

Json logical(double x, double y) { return {{"type", "Logical"}, {"x", x}, {"y", y}}; }
Json physical(double x, double y) { return {{"type", "Physical"}, {"x", x}, {"y", y}}; }
Json logical_size(double w, double h) { return {{"type", "Logical"}, {"width", w}, {"height", h}}; }
Json physical_size(double w, double h) { return {{"type", "Physical"}, {"width", w}, {"height", h}}; }
// size and point build answers as the service returns them: plain numbers with no "type" tag.
Json size(int w, int h) { return {{"width", w}, {"height", h}}; }
Json point(int x, int y) { return {{"x", x}, {"y", y}}; }

struct Step {
    const char* command;
    Json args;
    Json answer;
};

// value itself requires each call to succeed. The command and its arguments are printed with any
// mismatch.
void run(WindowFixture& fixture, std::initializer_list<Step> steps,
         const std::function<Json(const std::string&, Json)>& value) {
    for (const auto& step : steps) EXPECT_EQ(value(step.command, step.args), step.answer) << step.command << " " << step.args.dump();
}

TEST_F(Windows, ChangesAreSeenByTheNextQuestion) {
    auto ask = [this](const std::string& command, Json args) { return value(command, std::move(args)); };
    // The steps run in order, and each question sees the change before it. Hiding main also leaves
    // it unfocused. Both maximize toggles flip a resizable window. At scale 1 a logical 500 x 400
    // reads back as 500 x 400. center then places main at ((1920-500)/2, (1080-400)/2) = (710,
    // 340).
    run(*this,
        {
            {"window:get_all_windows", Json::object(), Json({"main", webapp})},
            {"window:title", on("main"), "Quenda Test"},
            {"window:title", on(webapp), "Local Site"},
            // What the close control of the home screen does, and how the shortcuts undo it.
            {"window:is_visible", on("main"), true},
            {"window:hide", on("main"), nullptr},
            {"window:is_visible", on("main"), false},
            {"window:is_focused", on("main"), false},
            {"window:show", on("main"), nullptr},
            {"window:is_visible", on("main"), true},
            {"window:set_focus", on(webapp), nullptr},
            {"window:is_focused", on(webapp), true},
            {"window:is_focused", on("main"), false},
            // The window controls and the drag strip.
            {"window:maximize", on("main"), nullptr},
            {"window:is_maximized", on("main"), true},
            {"window:is_maximized", on(webapp), false},
            {"window:toggle_maximize", on("main"), nullptr},
            {"window:is_maximized", on("main"), false},
            {"window:internal_toggle_maximize", on("main"), nullptr},
            {"window:is_maximized", on("main"), true},
            {"window:unmaximize", on("main"), nullptr},
            {"window:is_maximized", on("main"), false},
            {"window:minimize", on(webapp), nullptr},
            {"window:is_minimized", on(webapp), true},
            {"window:unminimize", on(webapp), nullptr},
            {"window:is_minimized", on(webapp), false},
            {"window:start_dragging", on(webapp), nullptr},
            {"window:set_always_on_top", on(webapp, {{"value", true}}), nullptr},
            {"window:set_decorations", on("main", {{"value", false}}), nullptr},
            {"window:is_decorated", on("main"), false},
            {"window:is_decorated", on(webapp), false},
            // Sizes and positions: set in logical pixels, read back in physical ones.
            {"window:inner_size", on("main"), size(626, 720)},
            {"window:set_size", on("main", {{"value", logical_size(500, 400)}}), nullptr},
            {"window:inner_size", on("main"), size(500, 400)},
            {"window:outer_size", on("main"), size(500, 400)},
            {"window:set_position", on("main", {{"value", logical(10, 20)}}), nullptr},
            {"window:outer_position", on("main"), point(10, 20)},
            {"window:inner_position", on("main"), point(10, 20)},
            // Slid out past the left edge of the screen.
            {"window:set_position", on(webapp, {{"value", logical(-350, 5)}}), nullptr},
            {"window:inner_position", on(webapp), point(-350, 5)},
            // The middle of the 1920 x 1080 screen.
            {"window:center", on("main"), nullptr},
            {"window:outer_position", on("main"), point(710, 340)},
            {"window:is_resizable", on("main"), true},
            {"window:is_closable", on("main"), true},
            {"window:is_minimizable", on("main"), true},
            {"window:is_maximizable", on("main"), true},
            {"window:is_enabled", on("main"), true},
            {"window:is_fullscreen", on(webapp), false},
            {"window:scale_factor", on("main"), 1.0},
            {"window:theme", on("main"), "light"},
            {"window:set_title_bar_style", on("main", {{"style", "overlay"}}), nullptr},
        },
        ask);
    // Questions leave no record. The six changes made to webapp appear in call order, the last
    // being the move to (-350, 5).
    EXPECT_EQ(operations(webapp), (std::vector<std::string>{"focus", "minimize", "unminimize", "start_dragging",
                                                             "always_on_top:true", "position"}));
    // Main lost the focus when set_focus went to the webapp window.
    EXPECT_TRUE(backend().window("main")->focused == false);
    // A theme change made by the desktop is seen when any window is asked.
    controls().set_theme("dark");
    EXPECT_EQ(value("window:theme", on(webapp)), "dark");
}

TEST_F(Windows, TheDragStripMaximizesOnlyWhatTheUserCouldMaximize) {
    platform::WindowOptions fixed;
    fixed.label = "fixed";
    fixed.resizable = false;
    ASSERT_TRUE(platform::build_window(handle_, fixed));
    // On a window that is not resizable, the drag strip's toggle does nothing, yet the window
    // still reports itself maximizable.
    EXPECT_EQ(value("window:internal_toggle_maximize", on("fixed")), nullptr);
    EXPECT_EQ(value("window:is_maximized", on("fixed")), false);
    EXPECT_EQ(value("window:is_maximizable", on("fixed")), true);
    // The window controls' own button asks the system all the same.
    EXPECT_EQ(value("window:toggle_maximize", on("fixed")), nullptr);
    // The explicit toggle_maximize maximizes the same window anyway.
    EXPECT_EQ(value("window:is_maximized", on("fixed")), true);
}

TEST_F(Windows, ScreensAndPointer) {
    // Left is primary, at the origin, 1920 x 1080, scale 1. Right starts at (1920, -200), is 2560
    // x 1440 and has scale 2.
    platform::MonitorInfo left{"Left", {0, 0}, {1920, 1080}, 1.0, true};
    platform::MonitorInfo right{"Right", {1920, -200}, {2560, 1440}, 2.0, false};
    controls().set_monitors({left, right});
    controls().set_cursor({12, 34});
    const Json left_json = {{"name", "Left"}, {"position", point(0, 0)}, {"size", size(1920, 1080)}, {"scaleFactor", 1.0}};
    const Json right_json = {
        {"name", "Right"}, {"position", point(1920, -200)}, {"size", size(2560, 1440)}, {"scaleFactor", 2.0}};
    EXPECT_EQ(value("window:primary_monitor", Json::object()), left_json);
    EXPECT_EQ(value("window:available_monitors", Json::object()), Json({left_json, right_json}));
    // (2000, -100) lies in right's x range 1920 to 4480 and y range -200 to 1240.
    EXPECT_EQ(value("window:monitor_from_point", {{"x", 2000}, {"y", -100}}), right_json);
    // x 1919.5 still falls on the left screen, even though it is fractional.
    EXPECT_EQ(value("window:monitor_from_point", {{"x", 1919.5}, {"y", 0}}), left_json);
    // x -1 is on no screen, so the answer is null.
    EXPECT_EQ(value("window:monitor_from_point", {{"x", -1}, {"y", 0}}), nullptr);
    EXPECT_EQ(value("window:current_monitor", on("main")), left_json);
    // Mostly on the right-hand screen.
    value("window:set_position", on(webapp, {{"value", logical(1800, 100)}}));
    // webapp is 360 wide, so at x 1800 it spans 1800 to 2160. That is 120 pixels on left and 240
    // on right, so right is chosen.
    EXPECT_EQ(value("window:current_monitor", on(webapp)), right_json);
    value("window:set_position", on(webapp, {{"value", logical(-5000, 0)}}));
    // At x -5000 the window overlaps no screen, and the answer is null.
    EXPECT_EQ(value("window:current_monitor", on(webapp)), nullptr);
    EXPECT_EQ(value("window:cursor_position", Json::object()), point(12, 34));
    // With the monitor list emptied, the desktop falls back to one screen of the backend's size.
    controls().set_monitors({});
    // Without screens of its own the test desktop has one, of the backend's screen size.
    EXPECT_EQ(value("window:primary_monitor", Json::object())["size"], size(1920, 1080));
}

TEST_F(Windows, BadCallsAreRefusedAndChangeNothing) {
    struct Case {
        const char* command;
        Json args;
        const char* message;  // a part of the refusal
    } cases[] = {
        {"window:show", Json::object(), "invalid args `label` for command `window:show`"},
        {"window:hide", on("nowhere"), "window not found: nowhere"},
        {"window:inner_size", on("qd-search-site_main"), "window not found: qd-search-site_main"},
        {"window:set_size", on("main", {{"value", logical_size(0, 10)}}), "larger than 0"},
        {"window:set_size", on("main", {{"value", logical_size(-4, 10)}}), "larger than 0"},
        {"window:set_size", on("main", {{"value", {{"width", 10}, {"height", 10}}}}), "expected a size"},
        {"window:set_size", on("main", {{"value", "500x400"}}), "expected a size"},
        {"window:set_size", on("main"), "invalid args `value` for command `window:set_size`"},
        {"window:set_position", on("main", {{"value", {{"type", "Physical"}, {"x", "1"}, {"y", 2}}}}),
         "expected a number for `x`"},
        {"window:set_position", on("main", {{"value", logical(1e12, 0)}}), "`x` is out of range"},
        {"window:set_position", on("main", {{"value", {{"type", "Screen"}, {"x", 1}, {"y", 2}}}}), "expected a position"},
        {"window:set_always_on_top", on("main", {{"value", "yes"}}), "invalid args `value`"},
        {"window:monitor_from_point", {{"x", 5}}, "invalid args `y`"},
        {"window:create", {{"options", {{"label", "popup"}}}}, "window:create is not supported"},
        {"window:fly", on("main"), "Command window:fly not found"},
    };
    // Every case must be refused, with its expected text somewhere in the message.
    for (const auto& c : cases) {
        auto answer = call(c.command, c.args);
        EXPECT_FALSE(answer.resolved) << c.command << " " << c.args.dump();
        EXPECT_NE(answer.message.find(c.message), std::string::npos) << c.command << ": " << answer.message;
    }
    // None of the refused calls changed anything: the size is unchanged, the window list is the
    // same, and no operation was recorded on main.
    EXPECT_EQ(value("window:inner_size", on("main")), size(626, 720));
    EXPECT_EQ(value("window:get_all_windows", Json::object()), Json({"main", webapp}));
    EXPECT_TRUE(operations("main").empty());
}

TEST_F(Windows, RemotePagesMayNotTouchWindows) {
    for (const char* command : {"window:hide", "window:close", "window:get_all_windows", "webview:get_all_webviews"}) {
        // The content web view shows a remote site, so every window and web-view command from it
        // is refused, read-only listings included.
        auto answer = call_from(content, command, on(webapp));
        EXPECT_FALSE(answer.resolved) << command;
    }
    EXPECT_TRUE(backend().window(webapp)->visible);
    // The refused close left the window in place.
    EXPECT_TRUE(backend().window(webapp));
    // The toolbar above it is an own page: it may.
    EXPECT_TRUE(call_from(toolbar, "window:hide", on(webapp)).resolved);
    // The same hide from the toolbar succeeds and takes effect.
    EXPECT_FALSE(backend().window(webapp)->visible);
}

TEST_F(Windows, ClosingAWebappWindowFromItsToolbarEndsItWithBothWebViews) {
    // Listening without a target hears the destroyed event of any window.
    backend().listen("main", "window://destroyed", std::nullopt);
    EXPECT_TRUE(call_from(toolbar, "window:close", on(webapp)).resolved);
    backend().drain();
    // The window is gone, and so are both of its web views.
    EXPECT_FALSE(backend().window(webapp));
    EXPECT_FALSE(backend().webview(toolbar));
    EXPECT_FALSE(backend().webview(content));
    EXPECT_EQ(value("window:get_all_windows", Json::object()), Json({"main"}));
    EXPECT_EQ(call("window:show", on(webapp)).message, "window not found: qd-search-site");
    auto received = backend().received_events();
    // Main heard exactly one event: the destruction.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].event, "window://destroyed");
    // The program goes on with window "main".
    EXPECT_FALSE(app_->finished(std::chrono::milliseconds(100)));
}

TEST_F(Windows, ClosingWindowMainEndsTheProgram) {
    EXPECT_TRUE(call("window:close", on("main")).resolved);
    // Closing main ends the program; this waits up to 10 seconds for it.
    auto finished = app_->finished(std::chrono::seconds(10));
    ASSERT_TRUE(finished);
    // The outer check means the program finished in time, the inner one that it ended without
    // error, and the exit code must then be 0.
    ASSERT_TRUE(*finished) << finished->error();
    EXPECT_EQ(**finished, 0);
}

class ScaledWindows : public WindowFixture {
protected:
    double scale_factor() const override { return 1.5; }
};

TEST_F(ScaledWindows, PhysicalAndLogicalPixelsMeetAtTheScaleFactor) {
    auto ask = [this](const std::string& command, Json args) { return value(command, std::move(args)); };
    // At scale 1.5, main's logical 626 x 720 reads as 939 x 1080. A physical 300 x 150 reads back
    // unchanged, while a logical 300 x 150 reads as 450 x 225. A physical 301, which 1.5 does not
    // divide evenly, also reads back unchanged. A logical (10, 20) reads as (15, 30).
    run(*this,
        {
            {"window:scale_factor", on(webapp), 1.5},
            {"window:inner_size", on("main"), size(939, 1080)},
            {"window:set_size", on("main", {{"value", physical_size(300, 150)}}), nullptr},
            {"window:inner_size", on("main"), size(300, 150)},
            {"window:set_size", on("main", {{"value", logical_size(300, 150)}}), nullptr},
            {"window:inner_size", on("main"), size(450, 225)},
            {"window:set_position", on(webapp, {{"value", physical(301, 150)}}), nullptr},
            {"window:outer_position", on(webapp), point(301, 150)},
            {"window:set_position", on(webapp, {{"value", logical(10, 20)}}), nullptr},
            {"window:inner_position", on(webapp), point(15, 30)},
        },
        ask);
    // The backend keeps sizes in logical pixels, so after the last size change main holds 300 x
    // 150.
    EXPECT_EQ(backend().window("main")->inner_size, (platform::LogicalSize{300, 150}));
}

}  // namespace
}  // namespace window_test
