// The home screen in the real program: window "main" shows the board that the program seeds from
// its built-in catalogue on a first start, with icons and wallpaper from a local image server; a
// click on a tile opens a real webapp window for a site on 127.0.0.1; the close control hides
// window "main"; tiles are dragged with the pointer; the board's menu opens only for right clicks
// on the board, never over a dialog or the settings sheet. Screenshots of the board in the light
// and the dark theme, of the appearance panel, of a refused drop and of two empty groups before and
// after tiles were dropped into them, cropped to the window, are kept as home-board-light.png,
// home-board-dark.png, home-appearance-dark.png, home-drop-refused.png, home-empty-groups.png and
// home-empty-groups-filled.png. Without an image server the board shows the program's own fallback
// tile image and wallpaper (home-board-no-image-server.png).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "desktop_session.hpp"
#include "image_server.hpp"
#include "interface_program.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"
#include "test_support/wait_until.hpp"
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

    // The board as the store file on disk holds it.
    Json stored_groups() {
        std::ifstream stored(session->home() / "data" / "app.quenda.launcher.app" / ".quenda.bin");
        Json record = Json::parse(stored, nullptr, false);
        return record.is_object() ? record["apps"]["groups"] : Json();
    }

    // Changes the stored board with `change` (a script given `apps` and `group(id)`, whose value
    // comes back) and loads the page again, as an older store file or an imported backup would
    // start it; done once the page shows `tiles` tiles with their icons loaded.
    Json change_stored_board(const std::string& change, std::size_t tiles) {
        const std::string script = R"JS(
            const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });
            const [apps] = await window.__QUENDA__.store.get({ rid, key: 'apps' });
            const group = (id) => apps.groups.find((candidate) => candidate.id === id);
            const value = (() => {)JS" + change + R"JS(})();
            await window.__QUENDA__.store.set({ rid, key: 'apps', value: apps });
            await window.__QUENDA__.store.save({ rid });
            setTimeout(() => location.reload(), 50);
            return value ?? null;)JS";
        auto changed = session->run("main", script);
        EXPECT_TRUE(changed.ok) << changed.error;
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(session->wait_until("main", "const tiles = document.querySelectorAll('.webapp-tile');"
                                                "return tiles.length === " + std::to_string(tiles) +
                                                " && Array.from(document.querySelectorAll('.webapp-tile-image'))"
                                                ".every((image) => image.offsetParent === null || image.complete);", 30s));
        return changed.value;
    }

    // The pointer put aside, off the window: a tile under it pulses, and its picture never settles.
    void pointer_aside() { session->run_on_display("xdotool mousemove 1270 890"); }

    // How many webapps of the stored group carry the label.
    std::size_t stored_count(const std::string& group_id, const std::string& label) {
        std::size_t count = 0;
        for (const auto& group : stored_groups())
            if (group["id"] == group_id)
                for (const auto& webapp : group["webapps"]) count += webapp["label"] == label ? 1 : 0;
        return count;
    }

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

// The catalogue lists some sites in two groups, and a board reset to the catalogue holds them
// twice. Featured's tile dragged into the other group that holds it is refused with a message:
// both tiles would share one window, one mirrored record and one Delete.
TEST_F(HomeScreenTest, ATileDroppedIntoAGroupThatHoldsItsLabelStaysWhereItWas) {
    const Json labels = change_stored_board(R"(
        const site = group('featured').webapps[0];
        group('efficiency').webapps.unshift({ ...site });
        return [site.label, group('efficiency').webapps[1].label];)", 120);
    ASSERT_TRUE(labels.is_array());
    const std::string label = labels[0], neighbour = labels[1];
    const std::string tile = ".webapp-tile[data-group=\"featured\"][data-label=\"" + label + "\"]";
    ASSERT_TRUE(drag_element(*session, tile, ".webapp-tile[data-group=\"efficiency\"][data-label=\"" + neighbour + "\"]"));
    pointer_aside();

    EXPECT_TRUE(session->wait_until("main", "return Array.from(document.querySelectorAll('.ant-message-notice'))"
                                            ".some((notice) => notice.textContent === 'WebApp exists');"));
    keep_window_picture("home-drop-refused");
    EXPECT_EQ(stored_count("featured", label), 1u);
    EXPECT_EQ(stored_count("efficiency", label), 1u);
    EXPECT_EQ(page("return document.querySelectorAll('" + std::string(".webapp-tile[data-label=\"") + label + "\"]').length;"), 2);
}

// A board that holds two tiles under one label in a group (from an older store or a backup)
// keeps both; Delete in the tile menu of one removes that one alone.
TEST_F(HomeScreenTest, DeleteRemovesOnlyTheChosenTileOfAPairUnderOneLabel) {
    const Json label = change_stored_board(R"(
        const site = group('featured').webapps[0];
        group('featured').webapps.push({ ...site, title: 'Second Copy' });
        return site.label;)", 120);
    ASSERT_TRUE(label.is_string());
    ASSERT_TRUE(click_element(*session, ".webapp-tile[title=\"Second Copy\"]", 3));
    click("#webview-global-id [data-entry=\"delete\"]");

    ASSERT_TRUE(session->wait_until("main", "return document.querySelectorAll('.webapp-tile').length === 119;"));
    EXPECT_EQ(page("return document.querySelectorAll('.webapp-tile[title=\"Second Copy\"]').length;"), 0);
    EXPECT_EQ(stored_count("featured", label.get<std::string>()), 1u);
    for (const auto& group : stored_groups())
        for (const auto& webapp : group["webapps"]) EXPECT_NE(webapp["title"], "Second Copy");
}

// Groups the user has just added hold no tile: a tile dropped on such a group's header, or on the
// place of one tile that an empty group shows under it, goes into that group.
TEST_F(HomeScreenTest, ATileDroppedOnAnEmptyGroupGoesIntoIt) {
    const std::string inbox = "3f6c1a52-8d0e-4b7a-9c21-5e4f7d8a6b01", later = "9a2e4d17-6b3c-4f85-a1d0-7c8e5b2f4a93";
    const Json moved = change_stored_board(R"(
        apps.groups.unshift({ id: ')" + inbox + R"(', name: 'Inbox', icon: '', webapps: [] },
                            { id: ')" + later + R"(', name: 'Later', icon: '', webapps: [] });
        return group('featured').webapps.slice(0, 2).map((site) => site.label);)", 119);
    ASSERT_TRUE(moved.is_array() && moved.size() == 2);
    const std::vector<std::string> labels = moved;
    pointer_aside();
    keep_window_picture("home-empty-groups");
    auto tile = [](const std::string& label) { return ".webapp-tile[data-group=\"featured\"][data-label=\"" + label + "\"]"; };
    auto holds = [&](const std::string& group_id, const std::string& label) {
        return test_support::wait_until([&] { return stored_count(group_id, label) == 1; });
    };

    ASSERT_TRUE(drag_element(*session, tile(labels[0]), ".group-header-bar[data-group=\"" + inbox + "\"]"));
    EXPECT_TRUE(holds(inbox, labels[0]));
    ASSERT_TRUE(drag_element(*session, tile(labels[1]), ".group-drop-area[data-group=\"" + later + "\"]"));
    EXPECT_TRUE(holds(later, labels[1]));
    pointer_aside();

    EXPECT_EQ(stored_count("featured", labels[0]) + stored_count("featured", labels[1]), 0u);
    // The board shows them there, and no group is empty any more.
    EXPECT_TRUE(session->wait_until("main", "return document.querySelectorAll('.webapp-tile[data-group=\"" + inbox +
                                                "\"], .webapp-tile[data-group=\"" + later + "\"]').length === 2 &&"
                                                " !document.querySelector('.group-drop-area');"));
    keep_window_picture("home-empty-groups-filled");
}

// The image server does not answer (nothing listens at its address, as for a build whose server
// cannot be reached): every tile shows the program's own fallback image, none a broken image,
// and the board lies on the program's own copy of wallpaper 1.
TEST(HomeScreenWithoutImageServer, ShowsTheProgramsOwnTileImageAndWallpaper) {
    DesktopSession session(interface_program("http://127.0.0.1:9", {drawn_directly()}));
    ASSERT_TRUE(session_ready(session));
    const std::string settled = R"(
        const images = Array.from(document.querySelectorAll('.webapp-tile-image')).filter((image) => image.offsetParent !== null);
        return document.querySelectorAll('.webapp-tile').length === 119 && images.length > 0 &&
               images.every((image) => image.complete && image.naturalWidth > 0 && !image.closest('.waiting'));)";
    ASSERT_TRUE(session.wait_until("main", settled, 60s)) << session.error_output();
    EXPECT_EQ(page_value(session, "main", "return [...new Set(Array.from(document.querySelectorAll('.webapp-tile-image'))"
                                          ".map((image) => new URL(image.src).pathname))];"),
              Json({"/quenda.png"}));
    EXPECT_NE(page_value(session, "main", "return document.body.style.getPropertyValue('--bg');").get<std::string>().find("/quenda-bg-1.png"),
              std::string::npos);
    auto window = find_window(session.display(), "Quenda");
    ASSERT_TRUE(window);
    keep_window_picture(session, "home-board-no-image-server");

    // On the screen: the logo's green square and white ring on every tile in sight.
    const Json figures = page_value(session, "main", R"(
        return Array.from(document.querySelectorAll('.webapp-tile-figure')).map((figure) => figure.getBoundingClientRect())
            .filter((box) => box.width > 0 && box.top >= 0 && box.bottom <= innerHeight)
            .map((box) => [box.left, box.top, box.width]);)");
    ASSERT_GE(figures.size(), 12u);
    for (const auto& figure : figures) {
        const double left = figure[0], top = figure[1], size = figure[2];
        auto at = [&](double fx, double fy) {
            return pixel_at(session.display(), window->x + static_cast<int>(left + fx * size), window->y + static_cast<int>(top + fy * size));
        };
        auto green = at(0.1, 0.5), ring = at(0.253, 0.48);
        ASSERT_TRUE(green && ring);
        EXPECT_TRUE(green->green > green->red + 40 && green->green > green->blue)
            << "tile at " << left << "," << top << ": " << green->red << " " << green->green << " " << green->blue;
        EXPECT_TRUE(ring->red > 200 && ring->green > 200 && ring->blue > 200)
            << "tile at " << left << "," << top << ": " << ring->red << " " << ring->green << " " << ring->blue;
    }

    // Between the tiles: the wallpaper as the page itself draws the program's copy, scaled to cover.
    const Json expected = page_value(session, "main", R"(
        const image = new Image();
        image.src = '/quenda-bg-1.png';
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = innerWidth;
        canvas.height = innerHeight;
        const scale = Math.max(innerWidth / image.naturalWidth, innerHeight / image.naturalHeight);
        const context = canvas.getContext('2d');
        context.drawImage(image, (innerWidth - image.naturalWidth * scale) / 2, (innerHeight - image.naturalHeight * scale) / 2,
                          image.naturalWidth * scale, image.naturalHeight * scale);
        const free = [];
        for (let y = 50; y < innerHeight - 4; y += 23)
            for (let x = 4; x < innerWidth - 4; x += 29) {
                const element = document.elementFromPoint(x, y);
                if (!element || element.closest('.webapp-tile, .board-header, .group-header-bar, .search-bar, button, input, svg')) continue;
                free.push([x, y, ...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
            }
        return free;)");
    ASSERT_GE(expected.size(), 20u);
    int matching = 0;
    for (const auto& point : expected) {
        auto seen = pixel_at(session.display(), window->x + point[0].get<int>(), window->y + point[1].get<int>());
        ASSERT_TRUE(seen);
        if (std::abs(seen->red - point[2].get<int>()) <= 12 && std::abs(seen->green - point[3].get<int>()) <= 12 &&
            std::abs(seen->blue - point[4].get<int>()) <= 12)
            ++matching;
    }
    EXPECT_GE(matching, static_cast<int>(expected.size() * 9 / 10)) << matching << " of " << expected.size();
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
