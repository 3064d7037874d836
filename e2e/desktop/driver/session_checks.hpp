#pragma once
// What every desktop test does with its session: wait for the program to be ready, run scripts
// that must succeed in its pages, and keep a screenshot of how the test ended.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "desktop_session.hpp"

namespace e2e {

// Success once the program has started and its main page is ready; otherwise the reason.
inline ::testing::AssertionResult session_ready(DesktopSession& session) {
    std::string why;
    if (!session.started(&why)) return ::testing::AssertionFailure() << why;
    if (!session.wait_ready()) return ::testing::AssertionFailure() << session.error_output();
    return ::testing::AssertionSuccess();
}

// The value of a script that must succeed in the web view's page.
inline Json page_value(DesktopSession& session, const std::string& webview, const std::string& script) {
    auto result = session.run(webview, script);
    EXPECT_TRUE(result.ok) << script << "\n-> " << result.error << "\n" << session.error_output();
    return result.value;
}

// The script with which a page calls `command` through the page library; it gives the answer.
inline std::string invoke_script(const std::string& command, const Json& args) {
    return "return await window.__QUENDA__.invoke(" + Json(command).dump() + ", " + args.dump() + ");";
}

// Saves the screen as "<prefix>-<test name>.png", `settle` after the test, so that its last
// changes have reached the screen.
inline void screenshot_test(const DesktopSession& session, const std::string& prefix,
                            std::chrono::milliseconds settle = std::chrono::milliseconds(0)) {
    std::this_thread::sleep_for(settle);
    session.screenshot(screenshot_path(prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

}  // namespace e2e
