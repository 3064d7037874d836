// The translucent board on a desktop with a compositing manager (openbox and xcompmgr), with
// WebKit left to choose how it draws the own pages as the program chooses it: what the board
// showed for a moment (the settings sheet, opened and closed again) is gone once it has closed,
// and the screen behind the window shows through the board as before. Pictures:
// translucency-board-before.png and translucency-board-after.png (the stretch compared).

#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>

#include "desktop_session.hpp"
#include "image_server.hpp"
#include "interface_program.hpp"
#include "session_checks.hpp"
#include "user_actions.hpp"
#include "window_manager.hpp"

namespace e2e {
namespace {

constexpr const char* board_shown = "return document.querySelectorAll('.webapp-tile').length === 119;";

// How many pixels of two pictures of the same size differ by more than a little in some colour.
int pixels_apart(const std::filesystem::path& first, const std::filesystem::path& second) {
    GdkPixbuf* a = gdk_pixbuf_new_from_file(first.c_str(), nullptr);
    GdkPixbuf* b = gdk_pixbuf_new_from_file(second.c_str(), nullptr);
    int apart = -1;
    if (a && b && gdk_pixbuf_get_width(a) == gdk_pixbuf_get_width(b) && gdk_pixbuf_get_height(a) == gdk_pixbuf_get_height(b)) {
        apart = 0;
        const int channels = gdk_pixbuf_get_n_channels(a);
        for (int y = 0; y < gdk_pixbuf_get_height(a); ++y) {
            const guchar* row_a = gdk_pixbuf_read_pixels(a) + y * gdk_pixbuf_get_rowstride(a);
            const guchar* row_b = gdk_pixbuf_read_pixels(b) + y * gdk_pixbuf_get_rowstride(b);
            for (int x = 0; x < gdk_pixbuf_get_width(a); ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(row_a[x * channels + c] - row_b[x * channels + c]) > 12) {
                        ++apart;
                        break;
                    }
        }
    }
    if (a) g_object_unref(a);
    if (b) g_object_unref(b);
    return apart;
}

TEST(TranslucentBoard, WhatTheBoardShowedForAMomentIsGoneOnceItClosed) {
    ImageServer images;
    DesktopSession session(interface_program(images.origin()));
    ASSERT_TRUE(session_ready(session));
    ASSERT_TRUE(start_openbox(session));
    ASSERT_TRUE(start_compositing_manager(session));
    ASSERT_TRUE(session.wait_until("main", board_shown, 30s)) << session.error_output();

    // The board at a quarter of its opacity, as the settings' slider leaves it.
    ASSERT_TRUE(session.run("main", "localStorage.setItem('quenda-home-bg-opacity', '0.24'); location.reload(); return true;").ok);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(session.wait_until("main", board_shown, 30s)) << session.error_output();
    ASSERT_TRUE(session.wait_until("main", "return getComputedStyle(document.body).opacity === '0.24';"));
    auto window = find_window(session.display(), "Quenda");
    ASSERT_TRUE(window);

    // The stretch of the board that the sheet will cover, the pointer away from every tile.
    const int x = window->x, y = window->y + window->height / 3, width = window->width, height = window->height / 3;
    session.run_on_display("xdotool mousemove " + std::to_string(window->x + window->width + 100) + " 10");
    const auto before = screenshot_path("translucency-board-before");
    ASSERT_TRUE(main_page_drawn(session));
    ASSERT_TRUE(keep_settled_picture(session, before, x, y, width, height));

    ASSERT_TRUE(click_element(session, ".settings-entry"));
    ASSERT_TRUE(session.wait_until("main", "const sheet = document.querySelector('.settings-sheet .ant-drawer-content-wrapper');"
                                           "return !!sheet && !sheet.className.includes('motion') && sheet.getBoundingClientRect().bottom <= innerHeight;",
                                   30s));
    ASSERT_TRUE(main_page_drawn(session));
    ASSERT_TRUE(click_element(session, ".settings-sheet .ant-drawer-close"));
    ASSERT_TRUE(session.wait_until("main", "const sheet = document.querySelector('.settings-sheet .ant-drawer-content-wrapper');"
                                           "return !sheet || sheet.offsetParent === null;",
                                   30s));

    session.run_on_display("xdotool mousemove " + std::to_string(window->x + window->width + 100) + " 10");
    const auto after = screenshot_path("translucency-board-after");
    ASSERT_TRUE(main_page_drawn(session));
    ASSERT_TRUE(keep_settled_picture(session, after, x, y, width, height));
    // The tiles and the screen behind them as before: nothing of the sheet is left.
    EXPECT_LT(pixels_apart(before, after), width * height / 200) << "compare " << before << " with " << after;
}

}  // namespace
}  // namespace e2e
