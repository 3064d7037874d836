// The native host's Windows forms under Wine: the input listener on low-level hooks (mouse moves
// injected with SendInput by another program reach the pages as "mouse_move"), the screen size
// in a DPI-aware process, and the second-start hand-off through the named mutex, the hidden
// window and WM_COPYDATA between two real Windows processes.

#include <gtest/gtest.h>

#include "platform/json.hpp"
#include "wine_session.hpp"

namespace {

using test_support::ChildProcess;
using wine_test::WineSession;
using Env = std::map<std::string, std::optional<std::string>>;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class WineHost : public testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::get().ok()) GTEST_SKIP() << WineSession::get().why_not();
    }

    // The host as an instance of its own, its hooks in place.
    std::unique_ptr<ChildProcess> start_host(Env env = {}, std::vector<std::string> args = {}) {
        auto host = WineSession::get().start(WINE_HOST_EXE, args, std::move(env));
        EXPECT_TRUE(host->read_until("ready\n")) << host->output() << host->errors();
        EXPECT_TRUE(host->read_until("hook: keyboard\n")) << host->output() << host->errors();
        return host;
    }

    // Runs the desktop tool to its end; whether it succeeded.
    static bool desktop_tool(const std::vector<std::string>& args) {
        auto tool = WineSession::get().start(WINE_DESKTOP_TOOL_EXE, args);
        auto code = tool->exit_code();
        tool->read_to_end();
        EXPECT_EQ(code, 0) << tool->errors();
        return code == 0;
    }

    // Asks the host for something through its event loop: every event delivered before the call
    // was answered has been written by then.
    static void round_trip(ChildProcess& host) {
        host.write("call get_window_size\n");
        ASSERT_TRUE(host.read_until("answer get_window_size ")) << host.output() << host.errors();
    }

    // Ends an instance by closing its input. It ends by itself with 0; on a busy machine Wine's
    // own teardown of an exiting process now and then ends it with SIGKILL instead (status 137,
    // seen with every thread of the host ended or waiting, after all its output was read), which
    // says nothing about the host. A second start's exit code is checked without this allowance.
    static void end(ChildProcess& host) {
        host.close_input();
        const auto code = host.exit_code();
        constexpr int killed_by_wine_teardown = 128 + 9;
        EXPECT_TRUE(code == 0 || code == killed_by_wine_teardown) << (code ? std::to_string(*code) : "none") << "\n"
                                                                  << host.errors();
        EXPECT_EQ(host.errors().find("Error:"), std::string::npos) << host.errors();
    }
};

TEST_F(WineHost, MouseMovesInjectedWithSendInputReachThePagesAsMouseMove) {
    auto host = start_host();
    ASSERT_TRUE(host->read_until("hook: mouse\n")) << host->output() << host->errors();

    // Key presses go through the keyboard hook and are ignored.
    ASSERT_TRUE(desktop_tool({"keys"}));
    ASSERT_TRUE(desktop_tool({"move", "0", "0", "1280", "720", "2559", "1439", "0", "540", "0", "540"}));
    const std::string expected =
        "received main mouse_move [0.0,0.0]\n"
        "received main mouse_move [1280.0,720.0]\n"
        "received main mouse_move [2559.0,1439.0]\n"
        "received main mouse_move [0.0,540.0]\n"
        "received main mouse_move [0.0,540.0]\n";  // one event per notification, repeats too
    EXPECT_TRUE(host->read_until(expected)) << host->output();
    round_trip(*host);
    EXPECT_EQ(count_of(host->output(), "mouse_move"), 5u) << host->output();
    end(*host);
}

TEST_F(WineHost, KeyboardOnlyLeavesTheMouseHookOutUnlessEmpty) {
    struct Case {
        std::string keyboard_only;
        bool mouse_hook;
    } cases[] = {{"1", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("KEYBOARD_ONLY=" + c.keyboard_only);
        auto host = start_host({{"KEYBOARD_ONLY", c.keyboard_only}});
        if (c.mouse_hook) {
            ASSERT_TRUE(host->read_until("hook: mouse\n")) << host->output();
        }
        ASSERT_TRUE(desktop_tool({"move", "640", "360", "1920", "1080"}));
        if (c.mouse_hook) {
            EXPECT_TRUE(host->read_until("received main mouse_move [1920.0,1080.0]\n")) << host->output();
        }
        round_trip(*host);
        EXPECT_EQ(host->output().find("hook: mouse") != std::string::npos, c.mouse_hook) << host->output();
        EXPECT_EQ(count_of(host->output(), "mouse_move"), c.mouse_hook ? 2u : 0u) << host->output();
        end(*host);
    }
}

TEST_F(WineHost, GetWindowSizeAnswersThePrimaryScreenInPhysicalPixelsAt150Percent) {
    auto host = start_host();
    host->write("call get_window_size\n");
    EXPECT_TRUE(host->read_until("answer get_window_size [" + std::to_string(wine_test::screen_width) + "," +
                                 std::to_string(wine_test::screen_height) + "]\n"))
        << host->output() << host->errors();
    end(*host);
}

TEST_F(WineHost, ASecondStartIsHandedOverReportedOnceAndEndsWithExitCodeZero) {
    auto first = start_host();

    auto second = WineSession::get().start(WINE_HOST_EXE, {"a", "b|c"}, {}, WineSession::get().drive_c("Work"));
    EXPECT_EQ(second->exit_code(), 0) << second->errors();
    second->read_to_end();
    EXPECT_EQ(second->output(), "");  // it never built a window or ran setup

    const std::string program = wine_test::windows_path(WINE_HOST_EXE);
    const std::vector<std::string> args = {program, "a", "b", "c"};
    ASSERT_TRUE(first->read_until("main: decorations:false,show,focus,\n")) << first->output() << first->errors();
    const std::string report = "Quenda Test, [" + platform::Json(program).dump() + ", \"a\", \"b\", \"c\"], C:\\Work\n";
    EXPECT_EQ(count_of(first->output(), report), 1u) << first->output();
    EXPECT_EQ(count_of(first->output(), "Quenda Test, "), 1u) << first->output();
    const std::string payload = platform::Json{{"args", args}, {"cwd", "C:\\Work"}}.dump();
    EXPECT_NE(first->output().find("received main single-instance " + payload + "\n"), std::string::npos)
        << first->output();
    end(*first);
}

TEST_F(WineHost, AHeldLockWithoutHandOffWindowStartsFurtherInstances) {
    auto holder = WineSession::get().start(WINE_DESKTOP_TOOL_EXE, {"hold-lock", "app.quenda.test.app-sim"});
    ASSERT_TRUE(holder->read_until("holding\n")) << holder->errors();

    // Neither start finds a window to hand over to, and neither makes one of its own.
    auto further = start_host({}, {"x"});
    auto another = start_host({}, {"y"});
    EXPECT_EQ(further->output().find("Quenda Test, "), std::string::npos) << further->output();
    end(*another);
    end(*further);
    holder->close_input();
    EXPECT_EQ(holder->exit_code(), 0);
}

}  // namespace
