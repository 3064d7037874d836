#pragma once
// What a user does to the program's windows through the X server (pointer clicks on page
// elements, typed text), waiting for a window to show or go, and the pictures a test keeps of a
// window.
//
// Under Xvfb WebKit composites its layers with software GL, and on a busy machine its frames (and
// with them animation frames, so the widget kit's dialogs and sheets) lag the page by seconds,
// while the screen shows layers of different moments. Tests that look at the interface therefore
// run the program with `drawn_directly` in its environment: WebKit then draws each page straight
// into its window, as it does where compositing is not available.

#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <thread>

#include "desktop_session.hpp"
#include "session_checks.hpp"
#include "x11_probe.hpp"

namespace e2e {

// The environment entry that has WebKit draw without its compositor.
inline std::pair<std::string, std::string> drawn_directly() { return {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"}; }

// The window with this title once it is mapped (or unmapped, as `mapped` says).
inline std::optional<WindowFacts> window_becomes(const DesktopSession& session, const std::string& title, bool mapped = true,
                                                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    for (auto waited = std::chrono::milliseconds(0); waited < timeout; waited += std::chrono::milliseconds(100)) {
        auto facts = find_window(session.display(), title);
        if (facts && facts->mapped == mapped) return facts;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

// Where on the screen the middle of the first element that `selector` finds in the page of
// window "main" (titled `window_title`) lies, as a user would aim at it: once the element is
// there, inside the window, not covered by anything else (a closing dialog's mask), and done
// moving: no animation of the widget kit runs on it or around it (dialogs zoom in, sheets slide
// in) and its place has not changed for a moment. Nothing when it never comes to be so.
inline std::optional<std::pair<int, int>> element_centre(DesktopSession& session, const std::string& selector,
                                                         const std::string& window_title = "Quenda") {
    auto window = find_window(session.display(), window_title);
    if (!window || !window->mapped) return std::nullopt;
    const std::string box_script = "const element = document.querySelector(" + Json(selector).dump() +
                                   "); if (!element) return null;"
                                   "for (let node = element; node; node = node.parentElement)"
                                   "  if (/-(appear|enter|leave)(-|\\s|$)/.test(node.getAttribute('class') || '')) return null;"
                                   "element.scrollIntoView({ block: 'nearest' });"
                                   "const box = element.getBoundingClientRect();"
                                   "const x = box.left + box.width / 2, y = box.top + box.height / 2;"
                                   "if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) return null;"
                                   "return element.contains(document.elementFromPoint(x, y)) ? [x, y] : null;";
    Json box, last;
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto found = session.run("main", box_script);
        box = found.ok ? found.value : Json();
        if (box.is_array() && box == last) break;
        last = box;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!box.is_array() || box != last) return std::nullopt;
    return std::pair<int, int>{window->x + static_cast<int>(box[0].get<double>()), window->y + static_cast<int>(box[1].get<double>())};
}

// A press of the pointer button on the middle of the first element that `selector` finds in the
// page of window "main" (titled `window_title`), as a user makes it (see element_centre).
inline ::testing::AssertionResult click_element(DesktopSession& session, const std::string& selector, int button = 1,
                                                const std::string& window_title = "Quenda") {
    if (auto window = find_window(session.display(), window_title); !window || !window->mapped)
        return ::testing::AssertionFailure() << "no window " << window_title;
    auto centre = element_centre(session, selector, window_title);
    if (!centre) return ::testing::AssertionFailure() << "nothing to click at " << selector;
    const auto [x, y] = *centre;
    // The pointer comes from one pixel aside: `--sync` waits for a move, and a second click on the
    // same spot would be no move at all.
    session.run_on_display("xdotool mousemove " + std::to_string(x + 1) + " " + std::to_string(y) + " mousemove --sync " +
                           std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
    return ::testing::AssertionSuccess();
}

// The primary button pressed on the middle of the element that `from` finds in the page of
// window "main", the pointer carried in steps to the middle of the element that `to` finds (the
// place is taken before the press: nothing there moves while the drag goes on), held there a
// moment and let go, as a user drags a tile.
inline ::testing::AssertionResult drag_element(DesktopSession& session, const std::string& from, const std::string& to) {
    auto target = element_centre(session, to);
    if (!target) return ::testing::AssertionFailure() << "nowhere to drop at " << to;
    auto start = element_centre(session, from);
    if (!start) return ::testing::AssertionFailure() << "nothing to drag at " << from;
    auto move = [&](int x, int y) { session.run_on_display("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)); };
    session.run_on_display("xdotool mousemove " + std::to_string(start->first + 1) + " " + std::to_string(start->second) +
                           " mousemove --sync " + std::to_string(start->first) + " " + std::to_string(start->second));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session.run_on_display("xdotool mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    constexpr int steps = 20;
    for (int step = 1; step <= steps; ++step) {
        move(start->first + (target->first - start->first) * step / steps, start->second + (target->second - start->second) * step / steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    // A little stir where it lands, so that the page has seen the pointer over the target.
    for (int wiggle = 0; wiggle < 4; ++wiggle) {
        move(target->first + wiggle % 2 * 2, target->second);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    session.run_on_display("xdotool mouseup 1");
    return ::testing::AssertionSuccess();
}

// A click into the page's text field, then the text typed on the keyboard; done once the field
// holds it (the keys reach the page a little after they were sent).
inline ::testing::AssertionResult type_into(DesktopSession& session, const std::string& selector, const std::string& text) {
    // A dialog that has just opened may still take the focus to itself: then the user clicks again.
    const std::string focused = "return document.activeElement === document.querySelector(" + Json(selector).dump() + ");";
    bool has_focus = false;
    for (int attempt = 0; attempt < 3 && !has_focus; ++attempt) {
        if (auto clicked = click_element(session, selector); !clicked) return clicked;
        has_focus = session.wait_until("main", focused, std::chrono::seconds(2));
    }
    if (!has_focus) return ::testing::AssertionFailure() << selector << " did not take the focus";
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    session.run_on_display("xdotool type --delay 15 " + quoted + "'");
    if (!session.wait_until("main", "return document.querySelector(" + Json(selector).dump() + ").value === " + Json(text).dump() + ";"))
        return ::testing::AssertionFailure() << selector << " holds "
                                             << session.run("main", "return document.querySelector(" + Json(selector).dump() + ").value;").value
                                             << ", not the text typed: " << text;
    return ::testing::AssertionSuccess();
}

// Pictures a test keeps: WebKit draws a page's last changes (decoded images above all, or a whole
// window just shown again) a while after the page has settled, so the picture of the area
// (x, y, width, height; the whole screen when width is 0) is taken again until two in a row are
// the same. Whether it settled comes back.
inline bool keep_settled_picture(DesktopSession& session, const std::filesystem::path& file, int x = 0, int y = 0,
                                 int width = 0, int height = 0) {
    std::string previous;
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!session.screenshot(file)) return false;
        GdkPixbuf* screen = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
        if (!screen) return false;
        if (width == 0) {
            width = gdk_pixbuf_get_width(screen);
            height = gdk_pixbuf_get_height(screen);
        }
        GdkPixbuf* part = gdk_pixbuf_new_subpixbuf(screen, x, y, width, height);
        GdkPixbuf* copy = gdk_pixbuf_copy(part);
        const std::string pixels(reinterpret_cast<const char*>(gdk_pixbuf_read_pixels(copy)), gdk_pixbuf_get_byte_length(copy));
        const bool settled = pixels == previous;
        if (settled) gdk_pixbuf_save(copy, file.c_str(), "png", nullptr, nullptr);
        previous = pixels;
        g_object_unref(copy);
        g_object_unref(part);
        g_object_unref(screen);
        if (settled) return true;
    }
    return false;
}

// A few frames drawn in the page of window "main" since it settled (none asked of a hidden
// page, which draws none).
inline ::testing::AssertionResult main_page_drawn(DesktopSession& session) {
    auto drawn = session.run("main", "if (document.visibilityState === 'hidden') return true;"
                                     "for (let frame = 0; frame < 3; frame++) await new Promise((done) => requestAnimationFrame(done));"
                                     "return true;",
                             std::chrono::seconds(30));
    if (!drawn.ok) return ::testing::AssertionFailure() << "the page drew no frame: " << drawn.error;
    return ::testing::AssertionSuccess();
}

// The screen inside the window, saved as "<name>.png" among the screenshots once it has stopped
// changing.
inline void keep_window_picture(DesktopSession& session, const std::string& name, const std::string& window_title = "Quenda") {
    auto window = find_window(session.display(), window_title);
    ASSERT_TRUE(window) << window_title;
    EXPECT_TRUE(main_page_drawn(session));
    if (!keep_settled_picture(session, screenshot_path(name), window->x, window->y, window->width, window->height))
        ADD_FAILURE() << name << ": no picture, or the window did not stop changing";
}

// The whole screen as a test left it, saved as "<prefix>-<test name>.png" once it has been drawn
// (a window shown again, or a program just started again, is black until WebKit has drawn it).
inline void keep_test_picture(DesktopSession& session, const std::string& prefix) {
    (void)main_page_drawn(session);
    keep_settled_picture(session, screenshot_path(prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

}  // namespace e2e
