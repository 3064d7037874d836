// System-wide hot keys against a real X server: combinations pressed by another program
// (xdotool) reach the program whichever window has the focus.

#include "x11/global_shortcut_thread.hpp"

#include <algorithm>
#include <memory>
#include <thread>

#include "other_client.hpp"
#include "x11/global_shortcut_grabber.hpp"
#include "x11_fixture.hpp"

namespace x11_test {
namespace {

using platform::Shortcut;
using platform::ShortcutState;

struct Report {
    std::string shortcut;
    ShortcutState state;
    bool operator==(const Report&) const = default;
};

void PrintTo(const Report& report, std::ostream* out) {
    *out << report.shortcut << (report.state == ShortcutState::pressed ? " pressed" : " released");
}

Shortcut shortcut(const std::string& text) {
    auto parsed = platform::parse_shortcut(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : Shortcut{};
}

class GlobalShortcutTest : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto started = platform::x11::GlobalShortcutThread::start(
            [this](const Shortcut& shortcut, ShortcutState state) { reports.add({shortcut.text(), state}); });
        ASSERT_TRUE(started.ok()) << started.error();
        grabber = std::move(*started);
    }

    // Presses a combination that nothing else grabs, grabbed for the moment as a marker, and
    // gives what was reported since the last marker: once the marker's press is in, everything
    // pressed before it has been seen (the server handles input in order).
    std::vector<Report> reports_until_marker() {
        auto marker = shortcut("Control+Alt+KeyM");
        EXPECT_TRUE(grabber->grab(marker).ok());
        EXPECT_TRUE(xdotool({"key", "ctrl+alt+m"}));
        EXPECT_TRUE(reports.wait_until([](const auto& items) {
            return !items.empty() && items.back() == Report{"Control+Alt+KeyM", ShortcutState::released};
        }));
        EXPECT_TRUE(grabber->ungrab(marker).ok());
        auto items = reports.items();
        std::vector<Report> since(items.begin() + std::min(seen_, items.size()),
                                  items.end() - std::min<std::size_t>(2, items.size()));
        seen_ = items.size();
        return since;
    }

    std::unique_ptr<platform::x11::GlobalShortcutThread> grabber;
    Collected<Report> reports;

private:
    std::size_t seen_ = 0;
};

TEST_F(GlobalShortcutTest, AGrabbedCombinationIsPressedThenReleased) {
    struct Case {
        const char* text;    // as the interface writes it
        const char* keys;    // as xdotool presses it
        const char* canonical;
    };
    const Case cases[] = {
        {"Control+Shift+I", "ctrl+shift+i", "Control+Shift+KeyI"},
        {"Alt+F", "alt+f", "Alt+KeyF"},
        {"Super+1", "super+1", "Super+Digit1"},
        {"Control+F5", "ctrl+F5", "Control+F5"},
        {"Alt+Space", "alt+space", "Alt+Space"},
        {"Control+Alt+PageUp", "ctrl+alt+Prior", "Control+Alt+PageUp"},
        {"Control+Alt+`", "ctrl+alt+grave", "Control+Alt+Backquote"},
        {"Control+Alt+'", "ctrl+alt+apostrophe", "Control+Alt+Quote"},
        {"Control+Shift+Left", "ctrl+shift+Left", "Control+Shift+ArrowLeft"},
        {"Shift+Super+Enter", "shift+super+Return", "Shift+Super+Enter"},
    };
    std::size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(grabber->grab(shortcut(c.text)).ok());
        ASSERT_TRUE(xdotool({"key", c.keys}));
        ASSERT_TRUE(reports.wait_for(seen + 2));
        auto items = reports.items();
        EXPECT_EQ(items[seen], (Report{c.canonical, ShortcutState::pressed}));
        EXPECT_EQ(items[seen + 1], (Report{c.canonical, ShortcutState::released}));
        seen += 2;
        ASSERT_TRUE(grabber->ungrab(shortcut(c.text)).ok());
    }
}

TEST_F(GlobalShortcutTest, FiresWithNumLockAndCapsLockOn) {
    OtherClient observer;
    ASSERT_TRUE(observer.connected());
    ASSERT_TRUE(grabber->grab(shortcut("Control+Shift+I")).ok());
    ASSERT_TRUE(grabber->grab(shortcut("Alt+F")).ok());

    struct Locks {
        const char* toggle;  // the lock keys to press before and after
        bool num;
        bool caps;
    };
    for (auto locks : {Locks{"Num_Lock", true, false}, Locks{"Caps_Lock", false, true}, Locks{"Num_Lock Caps_Lock", true, true}}) {
        SCOPED_TRACE(locks.toggle);
        std::string toggle = locks.toggle;
        auto press_locks = [&] {
            for (std::size_t start = 0; start < toggle.size();) {
                auto space = toggle.find(' ', start);
                ASSERT_TRUE(xdotool({"key", toggle.substr(start, space - start)}));
                start = space == std::string::npos ? toggle.size() : space + 1;
            }
        };
        press_locks();
        ASSERT_EQ(observer.num_lock_on(), locks.num);
        ASSERT_EQ(observer.caps_lock_on(), locks.caps);

        auto before = reports.items().size();
        ASSERT_TRUE(xdotool({"key", "ctrl+shift+i"}));
        ASSERT_TRUE(xdotool({"key", "alt+f"}));
        ASSERT_TRUE(reports.wait_for(before + 4));
        auto items = reports.items();
        EXPECT_EQ(std::vector<Report>(items.begin() + before, items.end()),
                  (std::vector<Report>{{"Control+Shift+KeyI", ShortcutState::pressed},
                                       {"Control+Shift+KeyI", ShortcutState::released},
                                       {"Alt+KeyF", ShortcutState::pressed},
                                       {"Alt+KeyF", ShortcutState::released}}));
        press_locks();
        ASSERT_FALSE(observer.num_lock_on());
        ASSERT_FALSE(observer.caps_lock_on());
    }
}

TEST_F(GlobalShortcutTest, OtherCombinationsGiveNothing) {
    ASSERT_TRUE(grabber->grab(shortcut("Control+Shift+I")).ok());
    // Another key, fewer modifiers, more modifiers, the bare key.
    for (const char* keys : {"ctrl+shift+u", "ctrl+i", "ctrl+shift+alt+i", "i"}) ASSERT_TRUE(xdotool({"key", keys}));
    EXPECT_EQ(reports_until_marker(), std::vector<Report>{});

    // Once ungrabbed, the combination is no longer reported.
    ASSERT_TRUE(grabber->ungrab(shortcut("Control+Shift+I")).ok());
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+i"}));
    EXPECT_EQ(reports_until_marker(), std::vector<Report>{});
}

TEST_F(GlobalShortcutTest, AHeldCombinationIsOnePressAndOneRelease) {
    ASSERT_TRUE(grabber->grab(shortcut("Control+Shift+I")).ok());
    // Held past the server's auto-repeat delay (660 ms), and the modifiers let go first: the
    // release still belongs to the shortcut.
    ASSERT_TRUE(xdotool({"keydown", "ctrl+shift+i"}));
    std::this_thread::sleep_for(1200ms);
    ASSERT_TRUE(xdotool({"keyup", "ctrl"}));
    ASSERT_TRUE(xdotool({"keyup", "shift"}));
    ASSERT_TRUE(xdotool({"keyup", "i"}));
    EXPECT_EQ(reports_until_marker(), (std::vector<Report>{{"Control+Shift+KeyI", ShortcutState::pressed},
                                                    {"Control+Shift+KeyI", ShortcutState::released}}));
}

TEST_F(GlobalShortcutTest, ACombinationHeldByAnotherProgramCannotBeGrabbed) {
    OtherClient holder;
    ASSERT_TRUE(holder.connected());
    ASSERT_TRUE(holder.grab("i", {"control", "shift"}));
    auto status = grabber->grab(shortcut("Control+Shift+I"));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("Control+Shift+KeyI is held by another program"), std::string::npos) << status.error();
    EXPECT_NE(status.error().find("BadAccess"), std::string::npos) << status.error();
    EXPECT_FALSE(grabber->ungrab(shortcut("Control+Shift+I")).ok());
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+i"}));
    EXPECT_EQ(reports_until_marker(), std::vector<Report>{});

    // Held only with Num Lock and Caps Lock on: the grab fails as a whole, leaving none of the
    // other lock states grabbed (a third program can still take the plain combination).
    OtherClient lock_holder;
    ASSERT_TRUE(lock_holder.grab("u", {"control", "shift", "num_lock", "caps_lock"}));
    EXPECT_FALSE(grabber->grab(shortcut("Control+Shift+U")).ok());
    OtherClient third;
    EXPECT_TRUE(third.grab("u", {"control", "shift"}));
    EXPECT_TRUE(third.grab("u", {"control", "shift", "num_lock"}));
}

TEST_F(GlobalShortcutTest, EachGrabWantsItsUngrab) {
    OtherClient other;
    ASSERT_TRUE(other.connected());
    auto alt_f = shortcut("Alt+F");
    ASSERT_TRUE(grabber->grab(alt_f).ok());
    ASSERT_TRUE(grabber->grab(alt_f).ok());
    ASSERT_TRUE(grabber->ungrab(alt_f).ok());
    EXPECT_FALSE(other.grab("f", {"alt"}));
    ASSERT_TRUE(xdotool({"key", "alt+f"}));
    ASSERT_TRUE(reports.wait_for(2));

    ASSERT_TRUE(grabber->ungrab(alt_f).ok());
    EXPECT_TRUE(other.grab("f", {"alt"}));
    auto again = grabber->ungrab(alt_f);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "shortcut Alt+KeyF is not grabbed");
}

TEST_F(GlobalShortcutTest, AKeyTheKeyboardCannotGiveIsRefused) {
    Shortcut unknown;
    unknown.modifiers = platform::modifier_alt;
    unknown.key = "Launch";
    auto status = grabber->grab(unknown);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "shortcut Alt+Launch: `Launch` is not a key that can be grabbed");
}

TEST_F(GlobalShortcutTest, ReleasingTheGrabberFreesTheCombination) {
    ASSERT_TRUE(grabber->grab(shortcut("Control+Shift+I")).ok());
    OtherClient other;
    ASSERT_TRUE(other.connected());
    EXPECT_FALSE(other.grab("i", {"control", "shift"}));
    grabber.reset();
    EXPECT_TRUE(other.grab("i", {"control", "shift"}));
}

// The backend's own way: its event loop reads the connection and asks the grabber about each
// key event.
TEST_F(GlobalShortcutTest, AGrabberOnTheCallersConnectionMatchesItsEvents) {
    OtherClient loop;
    ASSERT_TRUE(loop.connected());
    platform::x11::GlobalShortcutGrabber on_loop(loop.display());
    ASSERT_TRUE(on_loop.grab(shortcut("Control+Shift+I")).ok());
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+u", "ctrl+shift+i"}));
    auto pressed = loop.next_report(on_loop, patience);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->shortcut.text(), "Control+Shift+KeyI");
    EXPECT_EQ(pressed->shortcut.id(), shortcut("Control+Shift+I").id());
    EXPECT_EQ(pressed->state, ShortcutState::pressed);
    auto released = loop.next_report(on_loop, patience);
    ASSERT_TRUE(released.has_value());
    EXPECT_EQ(released->state, ShortcutState::released);
    EXPECT_EQ(on_loop.grabbed().size(), 1u);
}

}  // namespace
}  // namespace x11_test
