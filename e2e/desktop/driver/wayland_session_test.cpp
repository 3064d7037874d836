// On a Wayland session the program's windows still go to the X server (XWayland there), where a
// window can place itself and where the global shortcuts and pointer moves come from. A headless
// weston stands in for the session's compositor, Xvfb for its XWayland.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "desktop_session.hpp"
#include "session_checks.hpp"
#include "test_support/child_process.hpp"
#include "test_support/temporary_folder.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(WaylandSession, TheWindowsGoToTheXServerEvenWithACompositorAtHand) {
    test_support::TemporaryFolder runtime{"quenda-wayland"};
    ::chmod(runtime.path().c_str(), 0700);
    const fs::path socket = runtime.path() / "wayland-quenda";
    test_support::ChildProcess compositor({{"/usr/bin/env", "weston", "--backend=headless-backend.so", "--socket=" + socket.filename().string()},
                                           {{"XDG_RUNTIME_DIR", runtime.path().string()}, {"WAYLAND_DISPLAY", std::nullopt}},
                                           {},
                                           true});
    bool listening = false;
    for (int attempt = 0; attempt < 100 && !listening; ++attempt) {
        listening = fs::exists(socket);
        if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(listening) << "weston did not start (scripts/install-deps.sh --desktop installs it): " << compositor.errors();

    // A program of a Wayland session finds the compositor's socket in WAYLAND_DISPLAY.
    DesktopSession session{{E2E_SMOKE_HOST, {}, {{"WAYLAND_DISPLAY", socket.string()}}}};
    ASSERT_TRUE(session_ready(session));
    bool mapped = false;
    for (int attempt = 0; attempt < 50 && !mapped; ++attempt) {
        auto main = find_window(session.display(), "Quenda Smoke");
        mapped = main && main->mapped;
        if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(mapped) << "window main is not on the X server";
}

}  // namespace
}  // namespace e2e
