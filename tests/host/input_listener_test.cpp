// The global mouse tracker on the headless backend: hooks installed, "mouse_move" events with
// their payload text, the "KEYBOARD_ONLY" switch, hooks that cannot be installed; and the
// screen size command.

#include <gtest/gtest.h>

#include <climits>

#include "host_test_support.hpp"
#include "commands/commands.hpp"
#include "platform/runtime.hpp"
#include "system_input/input_listener.hpp"

using host_test::ScopedEnv;
using platform::InputEvent;
using platform::InputHook;
using platform::Json;
using platform::headless::TestApp;

namespace {

InputEvent move(int x, int y) { return InputEvent{InputEvent::Kind::mouse_move, x, y}; }
InputEvent other(InputEvent::Kind kind) { return InputEvent{kind, 7, 7}; }

class InputListener : public ::testing::Test {
protected:
    void start(TestApp::Options options = {}) {
        options.command_handler = quenda::dispatch_command;
        app_ = std::make_unique<TestApp>(options, platform::headless::test_context());
        auto handle = app_->started();
        ASSERT_TRUE(handle);
        slot_.fill(*handle);
        // A page listener without a target, as the main page and every toolbar page register.
        backend().listen("main", "mouse_move", std::nullopt);
    }

    // Starts the listener as setup_app does, and waits until it waits for input.
    void listen() {
        platform::spawn_blocking_task([slot = slot_] { quenda::run_input_listener(slot); });
        ASSERT_TRUE(host_test::wait_until([&] { return backend().waiting_for_input(); }));
    }

    std::vector<std::string> received_payloads(std::size_t expected) {
        host_test::wait_until([&] {
            backend().drain();
            return backend().received_events().size() >= expected;
        });
        std::vector<std::string> texts;
        for (const auto& event : backend().received_events()) texts.push_back(event.event + " " + event.payload.dump());
        return texts;
    }

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }

    quenda::AppHandleSlot slot_;
    std::unique_ptr<TestApp> app_;
};

}  // namespace

TEST(MouseMovePayload, IsWrittenAsTwoFloatingPointNumbers) {
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {
        {512, 300, "[512.0,300.0]"},
        {-8, 0, "[-8.0,0.0]"},
        {0, 540, "[0.0,540.0]"},
        {-1200, 300, "[-1200.0,300.0]"},
        {INT_MAX, INT_MIN, "[2147483647.0,-2147483648.0]"},
    };
    for (const auto& c : cases) EXPECT_EQ(quenda::mouse_move_payload(c.x, c.y).dump(), c.text);
}

TEST(KeyboardOnly, OnlyANonEmptyTextValueLeavesTheMouseHookOut) {
    struct Case {
        const char* value;
        bool mouse;
    } cases[] = {
        {nullptr, true}, {"", true}, {"\xff", true}, {"a\xc3", true},  // unset, empty, not UTF-8
        {"1", false},    {"0", false}, {"false", false}, {" ", false}, {"\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(quenda::wants_mouse_hook(c.value), c.mouse) << (c.value ? c.value : "(unset)");
}

TEST_F(InputListener, EveryPointerMoveBecomesOneEventToMain) {
    ScopedEnv keyboard_only("KEYBOARD_ONLY", std::nullopt);
    start();
    listen();
    EXPECT_EQ(backend().installed_hooks(), (std::vector<InputHook>{InputHook::keyboard, InputHook::mouse}));

    backend().input(move(512, 300));
    backend().input(other(InputEvent::Kind::key_press));
    backend().input(other(InputEvent::Kind::key_release));
    backend().input(other(InputEvent::Kind::button_press));
    backend().input(other(InputEvent::Kind::wheel));
    backend().input(move(-8, 0));
    backend().input(move(-8, 0));  // the same position again is reported again
    EXPECT_EQ(received_payloads(3), (std::vector<std::string>{"mouse_move [512.0,300.0]", "mouse_move [-8.0,0.0]",
                                                              "mouse_move [-8.0,0.0]"}));
    for (const auto& delivery : backend().deliveries()) {
        EXPECT_EQ(delivery.event, "mouse_move");
        EXPECT_EQ(delivery.target, "main");
    }
}

TEST_F(InputListener, ANonEmptyKeyboardOnlyLeavesTheMouseHookOut) {
    ScopedEnv keyboard_only("KEYBOARD_ONLY", "1");
    start();
    listen();
    EXPECT_EQ(backend().installed_hooks(), std::vector<InputHook>{InputHook::keyboard});
    backend().input(move(10, 10));
    backend().input(other(InputEvent::Kind::key_press));
    // Nothing shows that the listener has looked at the input: give it time to do wrong.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend().drain();
    EXPECT_TRUE(backend().received_events().empty());
}

TEST_F(InputListener, AHookThatCannotBeInstalledIsReportedAndEndsTheListener) {
    struct Case {
        InputHook failing;
        const char* line;
        std::vector<InputHook> installed;
    } cases[] = {
        {InputHook::keyboard, "Error: could not install the keyboard hook: no keyboard device (errno 19)\n", {}},
        {InputHook::mouse, "Error: could not install the mouse hook: no keyboard device (errno 19)\n", {InputHook::keyboard}},
    };
    ScopedEnv keyboard_only("KEYBOARD_ONLY", "");
    for (const auto& c : cases) {
        TestApp::Options options;
        options.failing_hooks = {{c.failing, "no keyboard device (errno 19)"}};
        start(options);
        quenda::AppHandleSlot slot;
        slot.fill(*app_->started());
        testing::internal::CaptureStderr();
        quenda::run_input_listener(slot);  // returns at once: nothing to wait for
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(backend().installed_hooks(), c.installed);
        EXPECT_FALSE(backend().waiting_for_input());
        app_.reset();
    }
}

TEST_F(InputListener, WindowSizeIsThePrimaryScreenInPhysicalPixels) {
    TestApp::Options options;
    options.screen = {2560, 1440};
    start(options);
    auto answer = host_test::call(backend(), "get_window_size", Json{{"ignored", 1}});
    ASSERT_TRUE(answer.resolved);
    EXPECT_EQ(answer.value.dump(), "[2560,1440]");
}
