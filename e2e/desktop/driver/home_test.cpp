// The home screen in the real program: window "main" shows the board that the program seeds from
// its built-in catalogue on a first start, with icons and wallpaper from a local image server; a
// click on a tile opens a real webapp window for a site on 127.0.0.1; the close control hides
// window "main"; the board's menu opens only for right clicks on the board, never over a dialog
// or the settings sheet. Screenshots of the board in the light and the dark theme and of the
// appearance panel, cropped to the window, are kept as home-board-light.png, home-board-dark.png
// and home-appearance-dark.png.

#include <gtest/gtest.h>

#include <fstream>

#include "desktop_session.hpp"
#include "image_server.hpp"
#include "interface_program.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"
#include "user_actions.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

// The board is drawn, every shown icon has loaded, and nothing is moving any more.
constexpr const char* board_settled = R"(
    const tiles = document.querySelectorAll('.webapp-tile');
    const images = Array.from(document.querySelectorAll('.webapp-tile-image')).filter((image) => image.offsetParent !== null);
    return tiles.length === 119 && document.querySelectorAll('.board-header').length === 9 &&
           images.length > 0 && images.every((image) => image.complete && image.naturalWidth > 0);)";

class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        site.page("/app", "<!doctype html><title>Local Site</title><body style='background:#f0d060;font:20px sans-serif'>local site</body>");
        session = std::make_unique<DesktopSession>(interface_program(images.origin(), environment()));
        ASSERT_TRUE(session_ready(*session));
        ASSERT_TRUE(session->wait_until("main", board_settled, 30s)) << session->error_output();
    }

    void TearDown() override {
        if (session) screenshot_test(*session, "home", 300ms);
    }

    // What the program finds in its environment besides the session's own.
    virtual std::map<std::string, std::string> environment() { return {}; }

    Json page(const std::string& script) { return page_value(*session, "main", script); }

    std::optional<WindowFacts> window_becomes(const std::string& title, bool mapped) {
        return e2e::window_becomes(*session, title, mapped);
    }

    void click(const std::string& selector) { ASSERT_TRUE(click_element(*session, selector)); }

    void keep_window_picture(const std::string& name) { e2e::keep_window_picture(*session, name); }

    ImageServer images;
    LocalSite site;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(HomeScreenTest, AFirstStartShowsTheSeededBoardInBothThemes) {
    auto main = find_window(session->display(), "Quenda");
    ASSERT_TRUE(main && main->mapped);
    EXPECT_EQ(main->width, 626);
    EXPECT_EQ(main->height, 720);
    // Eight groups show; the search group waits for the engine list.
    EXPECT_EQ(page("return Array.from(document.querySelectorAll('.group-header-bar')).filter((bar) => bar.offsetParent)"
                   ".map((bar) => bar.querySelector('.group-header-name').textContent);"),
              Json({"Featured", "Music & Video", "Efficiency", "Game", "Social", "Reading & News", "Tool", "Other"}));
    EXPECT_GE(images.hits("/quenda-bg-1.jpg"), 1);
    EXPECT_GE(images.hits("/www.google.com"), 1);

    // The seeded board is in the store file on disk.
    std::ifstream stored(session->home() / "data" / "app.quenda.launcher.app" / ".quenda.bin");
    Json record = Json::parse(stored, nullptr, false);
    ASSERT_TRUE(record.is_object());
    ASSERT_EQ(record["apps"]["groups"].size(), 9u);
    std::size_t webapps = 0;
    for (const auto& group : record["apps"]["groups"]) webapps += group["webapps"].size();
    EXPECT_EQ(webapps, 119u);
    EXPECT_EQ(record["apps"]["runFirst"], true);

    keep_window_picture("home-board-light");
    click(".theme-switch");
    ASSERT_TRUE(session->wait_until("main", "return document.body.getAttribute('theme-mode') === 'dark';"));
    keep_window_picture("home-board-dark");

    // The settings entry at the end of the search field opens the sheet on the appearance panel.
    click(".search-bar .settings-entry");
    // Open, and done sliding in.
    ASSERT_TRUE(session->wait_until("main", R"(
        const sheet = document.querySelector('.settings-sheet.ant-drawer-open .ant-drawer-content-wrapper');
        return !!sheet && !!sheet.querySelector('.appearance-panel') && !/motion/.test(sheet.className);)", 30s));
    keep_window_picture("home-appearance-dark");
}

TEST_F(HomeScreenTest, ATileClickOpensTheSiteInAWindowOfItsOwn) {
    // The user's own site, first in "Featured".
    const Json local = {{"label", "localsite"}, {"title", "Local Site"}, {"url", site.url("/app")},
                        {"size", "CustomResponse"}, {"width", 420}, {"height", 520}, {"opacity", 1}};
    const std::string add_site = R"JS(
        const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });
        const [apps] = await window.__QUENDA__.store.get({ rid, key: 'apps' });
        apps.groups.find((group) => group.id === 'featured').webapps.unshift(SITE);
        await window.__QUENDA__.store.set({ rid, key: 'apps', value: apps });
        await window.__QUENDA__.store.save({ rid });
        setTimeout(() => location.reload(), 50);
        return true;)JS";
    std::string script = add_site;
    script.replace(script.find("SITE"), 4, local.dump());
    ASSERT_TRUE(session->run("main", script).ok);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.webapp-tile[data-label=\"localsite\"] img')?.complete;", 30s));

    click(".webapp-tile[data-label=\"localsite\"]");
    auto opened = window_becomes("Local Site", true);
    ASSERT_TRUE(opened) << session->error_output();
    EXPECT_EQ(opened->width, 420);
    EXPECT_EQ(opened->height, 520);
    EXPECT_TRUE(session->wait_until("qd-featured-localsite_toolbar", "return document.readyState === 'complete';"));
    bool loaded = false;
    for (int attempt = 0; attempt < 50 && !loaded; ++attempt) {
        for (const auto& request : site.requests()) loaded = loaded || request.path == "/app";
        if (!loaded) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(loaded);
}

TEST_F(HomeScreenTest, TheCloseControlHidesTheMainWindow) {
    click(".window-dot-close");
    ASSERT_TRUE(window_becomes("Quenda", false));
    // Hidden, not closed: the page lives on.
    EXPECT_EQ(page("return await window.__QUENDA__.invoke('window:is_visible', { label: 'main' });"), false);
    EXPECT_EQ(page("return document.querySelectorAll('.webapp-tile').length;"), 119);
}

// Right clicks inside the dialogs and the sheet that the board opens.
class BoardMenuTest : public HomeScreenTest {
protected:
    // The dialogs come and go in frames the page draws at once.
    std::map<std::string, std::string> environment() override { return {drawn_directly()}; }

    // A right click where the user aims, then a moment for a menu that would open.
    void right_click_leaves_no_menu(const std::string& selector) {
        SCOPED_TRACE(selector);
        ASSERT_TRUE(click_element(*session, selector, 3));
        EXPECT_FALSE(session->wait_until("main", menu_shown, 1500ms)) << "a board menu opened over " << selector;
    }
    bool shown(const std::string& selector) {
        return session->wait_until("main", "const element = document.querySelector(" + Json(selector).dump() +
                                               "); return !!element && element.offsetParent !== null;", 10s);
    }
    bool gone(const std::string& selector) {
        return session->wait_until("main", "const element = document.querySelector(" + Json(selector).dump() +
                                               "); return !element || element.offsetParent === null;", 10s);
    }
    void choose_from_board_menu(const std::string& entry) {
        ASSERT_TRUE(click_element(*session, ".group-header-bar[data-group=\"featured\"] .group-header-name", 3));
        ASSERT_TRUE(click_element(*session, "#home-global-id [data-entry=\"" + entry + "\"]"));
        ASSERT_TRUE(session->wait_until("main", "return !document.querySelector('.context-menu');"));
    }
    // On the board (a group's header in view) the menu still opens.
    void board_menu_opens(const std::string& group) {
        ASSERT_TRUE(click_element(*session, ".group-header-bar[data-group=\"" + group + "\"] .group-header-name", 3));
        EXPECT_TRUE(session->wait_until("main", menu_shown));
    }

    const std::string menu_shown = "return !!document.querySelector('.context-menu');";
};

TEST_F(BoardMenuTest, NoBoardMenuOverTheEditors) {
    // The webapp editor, from the board menu's "Add Website".
    choose_from_board_menu("addWebsite");
    ASSERT_TRUE(shown(".webapp-editor .ant-modal-title"));
    right_click_leaves_no_menu(".webapp-editor #url");
    click(".webapp-editor .ant-modal-close");
    ASSERT_TRUE(gone(".webapp-editor"));

    // The group editor, from "Add Group": a right click in it adds no second one.
    choose_from_board_menu("addGroup");
    ASSERT_TRUE(shown(".group-editor .ant-modal-title"));
    right_click_leaves_no_menu(".group-editor .ant-modal-body");
    EXPECT_EQ(page("return Array.from(document.querySelectorAll('.group-editor')).filter((dialog) => dialog.offsetParent).length;"), 1);
    click(".group-editor .ant-modal-close");
    ASSERT_TRUE(gone(".group-editor"));
    board_menu_opens("musicvideo");
}

TEST_F(BoardMenuTest, NoBoardMenuOverTheSettingsSheetOrTheBatchOpenDialog) {
    click(".search-bar .settings-entry");
    ASSERT_TRUE(shown(".settings-sheet.ant-drawer-open .appearance-panel"));
    right_click_leaves_no_menu(".settings-sheet .appearance-panel");
    click(".settings-sheet .ant-drawer-close");
    ASSERT_TRUE(gone(".settings-sheet.ant-drawer-open"));

    // The batch-open dialog of a group.
    click(".group-header-bar[data-group=\"tool\"] .group-header-name");
    click(".group-header-bar[data-group=\"tool\"] [data-tool=\"batch\"]");
    ASSERT_TRUE(shown(".ant-modal-confirm .ant-modal-confirm-title"));
    right_click_leaves_no_menu(".ant-modal-confirm .ant-modal-confirm-title");
    click(".ant-modal-confirm .ant-btn:not(.ant-btn-primary)");
    ASSERT_TRUE(gone(".ant-modal-confirm"));
    board_menu_opens("tool");
}

}  // namespace
}  // namespace e2e
