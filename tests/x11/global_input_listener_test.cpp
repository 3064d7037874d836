// The system-wide pointer and keyboard listener against a real X server: moves, buttons and keys
// made by another program (xdotool, through XTest, like real devices) reach the callback, and so
// does a pointer warped to a new place, which makes no raw motion.

#include "x11/global_input_listener.hpp"

#include <cstdlib>
#include <future>
#include <optional>
#include <span>
#include <thread>

#include "other_client.hpp"
#include "x11_fixture.hpp"

namespace x11_test {
namespace {

using platform::InputEvent;
using platform::InputHook;
using Kind = InputEvent::Kind;

// A listener on a thread of its own, as the backend runs it: installs the hooks, then waits.
class RunningListener {
public:
    explicit RunningListener(std::vector<InputHook> hooks, std::string display = {}) : listener_(std::move(display)) {
        returned_future_ = returned_.get_future();
        std::promise<std::vector<platform::Status>> installed;
        auto installed_result = installed.get_future();
        thread_ = std::thread([this, hooks, &installed] {
            std::vector<platform::Status> statuses;
            for (auto hook : hooks) statuses.push_back(listener_.install(hook));
            installed.set_value(statuses);
            listener_.wait([this](const InputEvent& event) { events.add(event); });
            returned_.set_value();
        });
        statuses = installed_result.get();
    }
    ~RunningListener() {
        listener_.stop();
        thread_.join();
    }
    // True when wait() has returned within `patience` of stop().
    bool stop_and_wait() {
        listener_.stop();
        return returned_future_.wait_for(patience) == std::future_status::ready;
    }

    std::vector<platform::Status> statuses;
    Collected<InputEvent> events;

private:
    platform::x11::GlobalInputListener listener_;
    std::promise<void> returned_;
    std::future<void> returned_future_;
    std::thread thread_;
};

bool all_ok(const std::vector<platform::Status>& statuses) {
    for (const auto& status : statuses)
        if (!status.ok()) return false;
    return true;
}

std::vector<Kind> kinds(const std::vector<InputEvent>& events) {
    std::vector<Kind> out;
    for (const auto& event : events) out.push_back(event.kind);
    return out;
}

bool has_kind(const std::vector<InputEvent>& events, Kind kind) {
    for (const auto& event : events)
        if (event.kind == kind) return true;
    return false;
}

class GlobalInputListenerTest : public X11Test {};

TEST_F(GlobalInputListenerTest, EveryPointerMoveArrivesWithThePointerPosition) {
    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));

    ASSERT_TRUE(xdotool({"mousemove_relative", "512", "300"}));
    ASSERT_TRUE(running.events.wait_for(1));
    auto first = running.events.items()[0];
    EXPECT_EQ(first.kind, Kind::mouse_move);
    EXPECT_EQ(first.x, 512);
    EXPECT_EQ(first.y, 300);

    // Three moves in a row are three events, none merged away; a click then marks the end.
    ASSERT_TRUE(xdotool({"mousemove_relative", "10", "0", "mousemove_relative", "10", "0", "mousemove_relative", "--",
                         "-4", "20"}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(running.events.wait_until([](const auto& items) { return has_kind(items, Kind::button_release); }));
    auto events = running.events.items();
    EXPECT_EQ(kinds(events), (std::vector<Kind>{Kind::mouse_move, Kind::mouse_move, Kind::mouse_move,
                                                Kind::mouse_move, Kind::button_press, Kind::button_release}));
    EXPECT_EQ(events[3].x, 528);
    EXPECT_EQ(events[3].y, 320);
    EXPECT_EQ(events[5].x, 528);
    EXPECT_EQ(events[5].y, 320);
}

TEST_F(GlobalInputListenerTest, EachRawMoveIsOneEventAndAPointerAtRestMakesNone) {
    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    ASSERT_TRUE(xdotool({"mousemove_relative", "300", "200", "mousemove_relative", "10", "0", "mousemove_relative", "10",
                         "0"}));
    ASSERT_TRUE(running.events.wait_for(3));
    // Long enough for several looks at where the pointer is: it has not moved since.
    std::this_thread::sleep_for(600ms);
    auto events = running.events.items();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].x, 320);
    EXPECT_EQ(events[2].y, 200);
}

TEST_F(GlobalInputListenerTest, ABurstHandedOnTogetherIsStillOneEventPerMoveInOrder) {
    platform::x11::GlobalInputListener listener;
    ASSERT_TRUE(listener.install(InputHook::mouse).ok());
    Collected<std::vector<InputEvent>> batches;
    std::thread waiting([&] {
        listener.wait([&](std::span<const InputEvent> events) { batches.add({events.begin(), events.end()}); });
    });
    // One xdotool run: its moves reach the server back to back, and come several to a wake-up.
    constexpr int moves = 40;
    std::vector<std::string> burst;
    for (int n = 0; n < moves; ++n) burst.insert(burst.end(), {"mousemove_relative", "1", "0"});
    burst.insert(burst.end(), {"click", "1"});
    ASSERT_TRUE(xdotool(burst));
    const bool ended = batches.wait_until([](const auto& items) {
        return !items.empty() && !items.back().empty() && items.back().back().kind == Kind::button_release;
    });
    listener.stop();
    waiting.join();
    ASSERT_TRUE(ended);

    std::vector<InputEvent> events;
    for (const auto& batch : batches.items()) events.insert(events.end(), batch.begin(), batch.end());
    std::vector<Kind> expected(moves, Kind::mouse_move);
    expected.insert(expected.end(), {Kind::button_press, Kind::button_release});
    EXPECT_EQ(kinds(events), expected);
    // Each move tells a place the pointer reached with it or after it, never one it had left.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].y, 0) << i;
        EXPECT_GE(events[i].x, std::min<int>(static_cast<int>(i) + 1, moves)) << i;
        if (i > 0) EXPECT_GE(events[i].x, events[i - 1].x) << i;
    }
    EXPECT_EQ(events.back().x, moves);
}

TEST_F(GlobalInputListenerTest, APointerPutSomewhereWithoutRawMotionIsReportedWhereItRests) {
    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    // xdotool's "mousemove" warps the pointer: the server makes no raw motion for it.
    ASSERT_TRUE(xdotool({"mousemove", "0", "450"}));
    ASSERT_TRUE(running.events.wait_for(1));
    std::this_thread::sleep_for(600ms);
    auto events = running.events.items();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::mouse_move);
    EXPECT_EQ(events[0].x, 0);
    EXPECT_EQ(events[0].y, 450);

    // A raw move after the warp is one event, from the warped place.
    ASSERT_TRUE(xdotool({"mousemove_relative", "5", "0"}));
    ASSERT_TRUE(running.events.wait_for(2));
    std::this_thread::sleep_for(600ms);
    events = running.events.items();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].x, 5);
    EXPECT_EQ(events[1].y, 450);
}

TEST_F(GlobalInputListenerTest, AWheelStepIsOneWheelEvent) {
    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    ASSERT_TRUE(xdotool({"click", "4", "click", "5", "click", "3"}));
    ASSERT_TRUE(running.events.wait_until([](const auto& items) { return has_kind(items, Kind::button_release); }));
    EXPECT_EQ(kinds(running.events.items()),
              (std::vector<Kind>{Kind::wheel, Kind::wheel, Kind::button_press, Kind::button_release}));
}

TEST_F(GlobalInputListenerTest, KeyboardHookAloneReportsKeysAndNoPointer) {
    RunningListener running({InputHook::keyboard});
    ASSERT_TRUE(all_ok(running.statuses));
    // The server handles input in order: once the key is back up, the move would have come.
    ASSERT_TRUE(xdotool({"mousemove_relative", "40", "40"}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(xdotool({"key", "a"}));
    ASSERT_TRUE(running.events.wait_until([](const auto& items) { return has_kind(items, Kind::key_release); }));
    EXPECT_EQ(kinds(running.events.items()), (std::vector<Kind>{Kind::key_press, Kind::key_release}));
}

TEST_F(GlobalInputListenerTest, MouseHookAloneReportsNoKeys) {
    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    ASSERT_TRUE(xdotool({"key", "a"}));
    ASSERT_TRUE(xdotool({"mousemove_relative", "40", "40"}));
    ASSERT_TRUE(running.events.wait_for(1));
    EXPECT_EQ(kinds(running.events.items()), (std::vector<Kind>{Kind::mouse_move}));
}

TEST_F(GlobalInputListenerTest, BothHooksReportKeysAndPointer) {
    RunningListener running({InputHook::keyboard, InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    ASSERT_TRUE(xdotool({"key", "a"}));
    ASSERT_TRUE(xdotool({"mousemove_relative", "40", "40"}));
    ASSERT_TRUE(running.events.wait_for(3));
    EXPECT_EQ(kinds(running.events.items()), (std::vector<Kind>{Kind::key_press, Kind::key_release, Kind::mouse_move}));
}

TEST_F(GlobalInputListenerTest, PositionsCountFromThePrimaryMonitorsCorner) {
    // Two side-by-side monitors, the primary on the right: the left one has negative x.
    OtherClient layout;
    ASSERT_TRUE(layout.connected());
    ASSERT_TRUE(layout.add_monitor("QUENDA-LEFT", 0, 0, 640, 800, false));
    ASSERT_TRUE(layout.add_monitor("QUENDA-RIGHT", 640, 0, 640, 800, true));
    EXPECT_EQ(primary_screen_size_x11(), (platform::PhysicalSize{640, 800}));

    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    ASSERT_TRUE(xdotool({"mousemove_relative", "100", "300"}));
    ASSERT_TRUE(xdotool({"mousemove_relative", "600", "0"}));
    ASSERT_TRUE(running.events.wait_for(2));
    auto events = running.events.items();
    EXPECT_EQ(events[0].x, -540);
    EXPECT_EQ(events[0].y, 300);
    EXPECT_EQ(events[1].x, 60);
    EXPECT_EQ(events[1].y, 300);
}

TEST_F(GlobalInputListenerTest, FollowsMonitorChangesWhileRunning) {
    RunningListener running({InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    ASSERT_TRUE(xdotool({"mousemove_relative", "700", "10"}));
    ASSERT_TRUE(running.events.wait_for(1));
    EXPECT_EQ(running.events.items()[0].x, 700);

    OtherClient layout;
    ASSERT_TRUE(layout.connected());
    ASSERT_TRUE(layout.add_monitor("QUENDA-PRIMARY", 600, 0, 680, 800, true));
    ASSERT_TRUE(xdotool({"mousemove_relative", "5", "0"}));
    ASSERT_TRUE(running.events.wait_for(2));
    EXPECT_EQ(running.events.items()[1].x, 105);
}

TEST_F(GlobalInputListenerTest, StopEndsTheWait) {
    RunningListener running({InputHook::keyboard, InputHook::mouse});
    ASSERT_TRUE(all_ok(running.statuses));
    EXPECT_TRUE(running.stop_and_wait());

    // A stop that comes before the wait is not lost.
    platform::x11::GlobalInputListener listener;
    ASSERT_TRUE(listener.install(InputHook::mouse).ok());
    listener.stop();
    auto returned = std::async(std::launch::async, [&] { listener.wait([](const InputEvent&) {}); });
    EXPECT_EQ(returned.wait_for(patience), std::future_status::ready);
}

TEST_F(GlobalInputListenerTest, PrimarySizeIsTheScreenWhenNoMonitorIsPrimary) {
    EXPECT_EQ(primary_screen_size_x11(), (platform::PhysicalSize{1280, 800}));
    EXPECT_EQ(primary_screen_size_x11(display), (platform::PhysicalSize{1280, 800}));
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~ScopedEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(GlobalInputListenerWithoutDisplay, HooksFailWithTheHookAndTheCause) {
    std::string missing = missing_display();
    struct Case {
        InputHook hook;
        const char* hook_name;
    };
    for (auto [hook, hook_name] : {Case{InputHook::keyboard, "keyboard hook"}, Case{InputHook::mouse, "mouse hook"}}) {
        platform::x11::GlobalInputListener listener(missing);
        auto status = listener.install(hook);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(hook_name), std::string::npos) << status.error();
        EXPECT_NE(status.error().find("cannot connect to X display \"" + missing + "\""), std::string::npos)
            << status.error();
    }
    EXPECT_EQ(primary_screen_size_x11(missing), (platform::PhysicalSize{0, 0}));

    ScopedEnv keep("DISPLAY");
    unsetenv("DISPLAY");
    platform::x11::GlobalInputListener listener;
    auto status = listener.install(InputHook::mouse);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "mouse hook: no X display (DISPLAY is not set)");
    EXPECT_EQ(primary_screen_size_x11(), (platform::PhysicalSize{0, 0}));
    // Waiting on a listener that never connected still ends on stop.
    listener.stop();
    listener.wait([](const InputEvent&) {});
}

}  // namespace
}  // namespace x11_test
