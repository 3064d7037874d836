// The tray menu as the home screen builds it: one tray "main" with the program's icon and a
// menu of two page items, About, a separator and Quit. Picking an item in the panel reaches the
// page that built it and no other; About shows the About box; Quit ends the program with 0.

#include "tray_app.hpp"

namespace tray_test {
namespace {

using platform::MenuEntryKind;

// Builds the home-screen tray menu and reads the events pages heard, after the backend has run its
// pending work.
class TrayMenu : public TrayApp {
protected:
    // Builds the menu of the home screen and the tray "main" with it; the menu's {rid, id}.
    Json build_home_menu() {
        // Items made by page "main" on channel "page-main", so their picks go to listeners of
        // "menu-item-page-main".
        Json center = item("centerShow", "Center Show");
        // A predefined About entry carries its box's name, version and icon path; picking it shows
        // that box.
        Json about = value("menu:new", {{"kind", "Predefined"},
                                        {"options",
                                         {{"text", "About"},
                                          {"item", {{"About", {{"name", "Quenda"}, {"version", "Pro Version"}, {"icon", icon_.string()}}}}}}}});
        Json separator = value("menu:new", {{"kind", "Predefined"}, {"options", {{"item", "Separator"}}}});
        Json restart = item("restart", "Restart");
        // The Quit entry shows the text "Exit"; picking it ends the program.
        Json quit = value("menu:new", {{"kind", "Predefined"}, {"options", {{"text", "Exit"}, {"item", "Quit"}}}});
        // The order of the rids is the order of the entries on the panel: items[3] is Restart and
        // items[4] is Quit.
        Json menu = value("menu:new", {{"kind", "Menu"},
                                       {"options",
                                        {{"id", "main"},
                                         {"items", {center["rid"], about["rid"], separator["rid"], restart["rid"], quit["rid"]}}}}});
        // The tray takes the menu by rid and the icon as a path to the copied ICO file.
        Json tray = value("tray:new", {{"options", {{"id", "main"}, {"tooltip", "Quenda"}, {"menu", menu["rid"]}, {"icon", icon_.string()}}}});
        EXPECT_EQ(tray["id"], "main");
        return menu;
    }

    // Events a page's listener heard, by event name.
    std::vector<Json> heard(const std::string& webview, const std::string& event) {
        // drain first, so events sent by earlier picks are delivered before received_events is
        // read; the list holds every event so far, so counts include earlier picks.
        app_->backend().drain();
        std::vector<Json> payloads;
        for (const auto& received : app_->backend().received_events())
            if (received.webview_label == webview && received.event == event) payloads.push_back(received.payload);
        return payloads;
    }
};

TEST_F(TrayMenu, TheTrayShowsTheIconTooltipAndTheFiveEntries) {
    build_home_menu();
    auto tray = trays().tray("main");
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->tooltip, "Quenda");
    EXPECT_TRUE(tray->visible);
    ASSERT_TRUE(tray->icon);
    EXPECT_EQ(tray->icon->width, 256u);  // the largest picture of the ICO file
    ASSERT_TRUE(tray->menu);
    const auto& items = tray->menu->items;
    // Five entries: the two page items, About, the separator and Quit; the separator's text is
    // empty.
    ASSERT_EQ(items.size(), 5u);
    std::vector<std::pair<MenuEntryKind, std::string>> shown;
    for (const auto& entry : items) shown.emplace_back(entry.kind, entry.text);
    EXPECT_EQ(shown, (std::vector<std::pair<MenuEntryKind, std::string>>{{MenuEntryKind::normal, "Center Show"},
                                                                       {MenuEntryKind::about, "About"},
                                                                       {MenuEntryKind::separator, ""},
                                                                       {MenuEntryKind::normal, "Restart"},
                                                                       {MenuEntryKind::quit, "Exit"}}));
    EXPECT_EQ(items[0].id, "centerShow");
    EXPECT_EQ(items[3].id, "restart");
}

TEST_F(TrayMenu, APickReachesThePageThatBuiltTheItemAndNoOther) {
    // main listens on its own channel; other listens on main's channel and on its own, so a pick
    // that leaked to other's web view would be heard there.
    app_->backend().listen("main", "menu-item-page-main", std::nullopt);
    app_->backend().listen("other", "menu-item-page-main", std::string("other"));
    app_->backend().listen("other", "menu-item-page-other", std::nullopt);
    Json menu = build_home_menu();
    // The other page adds an item of its own to the same menu.
    Json theirs = item("fromOther", "From the other page", "other", "page-other");
    // The other page appends its item to the menu main built, so one tray menu holds items of two
    // channels.
    value("menu:append", {{"rid", menu["rid"]}, {"items", theirs["rid"]}});

    // Picks the entry with id centerShow in tray main's menu, as a click on the panel would.
    ASSERT_TRUE(trays().pick_tray_item("main", "centerShow"));
    auto main_heard = heard("main", "menu-item-page-main");
    ASSERT_EQ(main_heard.size(), 1u);
    EXPECT_EQ(main_heard[0]["id"], "centerShow");
    EXPECT_TRUE(heard("other", "menu-item-page-main").empty());
    EXPECT_TRUE(heard("other", "menu-item-page-other").empty());
    // Sent to the building page's web view, not to every page.
    auto deliveries = app_->backend().deliveries();
    ASSERT_FALSE(deliveries.empty());
    EXPECT_EQ(deliveries.back().target, "main");

    // The item built by other reaches other's channel only, with its id and its rid in the
    // payload.
    ASSERT_TRUE(trays().pick_tray_item("main", "fromOther"));
    auto other_heard = heard("other", "menu-item-page-other");
    ASSERT_EQ(other_heard.size(), 1u);
    EXPECT_EQ(other_heard[0]["id"], "fromOther");
    EXPECT_EQ(other_heard[0]["rid"], theirs["rid"]);
    // main still heard just its first pick: the second pick went to other alone.
    EXPECT_EQ(heard("main", "menu-item-page-main").size(), 1u);
}

TEST_F(TrayMenu, AboutShowsTheNameVersionAndIcon) {
    build_home_menu();
    // The About entry was made without an id, so its id is found from the panel's entries by kind.
    const auto items = trays().tray("main")->menu->items;
    auto about = std::find_if(items.begin(), items.end(), [](const auto& entry) { return entry.kind == MenuEntryKind::about; });
    ASSERT_NE(about, items.end());
    ASSERT_TRUE(trays().pick_tray_item("main", about->id));
    // drain so the About box shown by the pick is recorded before it is read.
    app_->backend().drain();
    auto boxes = trays().about_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].name, "Quenda");
    EXPECT_EQ(boxes[0].version, "Pro Version");
    ASSERT_TRUE(boxes[0].icon);
    // The box's icon comes from the ICO path, so it too is the 256-pixel picture.
    EXPECT_EQ(boxes[0].icon->width, 256u);
    // A zero wait checks that About did not end the program.
    EXPECT_FALSE(app_->finished(std::chrono::milliseconds(0)));
}

TEST_F(TrayMenu, QuitEndsTheProgramWithExitCodeZero) {
    build_home_menu();
    auto items = trays().tray("main")->menu->items;
    // items[4] is the Quit entry in the home menu's order.
    ASSERT_TRUE(trays().pick_tray_item("main", items[4].id));
    // Waits up to ten seconds; the outer result says the program ended in time, the inner one
    // whether it ended without error, and its value is the exit code.
    auto finished = app_->finished(std::chrono::seconds(10));
    ASSERT_TRUE(finished);
    ASSERT_TRUE(*finished) << finished->error();
    EXPECT_EQ(**finished, 0);
}

TEST_F(TrayMenu, AReloadedPageFindsTheTrayInsteadOfMakingASecond) {
    build_home_menu();
    // A reloaded page looks the tray up by id; the lookup answers the rid as a number.
    Json found = value("tray:get_by_id", {{"id", "main"}});
    ASSERT_TRUE(found.is_number());
    // A second tray with the same id is refused, and the panel keeps the one tray.
    EXPECT_NE(refusal("tray:new", {{"options", {{"id", "main"}, {"tooltip", "Quenda"}}}}).find("exists already"),
              std::string::npos);
    EXPECT_EQ(trays().tray_ids(), std::vector<std::string>{"main"});
    // The lookup works from another own window too and answers the same rid.
    EXPECT_EQ(value("tray:get_by_id", {{"id", "main"}}, "other"), found);
    EXPECT_EQ(value("tray:get_by_id", {{"id", "elsewhere"}}), nullptr);
}

TEST_F(TrayMenu, ItemsChangedLaterAreRedrawnAndDisabledOnesDoNothing) {
    app_->backend().listen("main", "menu-item-page-main", std::nullopt);
    Json menu = build_home_menu();
    // menu:get finds an entry of a menu by its id and answers its {rid, id}; changes through that
    // rid show on the tray's entry at once.
    Json restart = value("menu:get", {{"rid", menu["rid"]}, {"id", "restart"}});
    value("menu:set_text", {{"rid", restart["rid"]}, {"text", "Neu starten"}});
    value("menu:set_enabled", {{"rid", restart["rid"]}, {"enabled", false}});
    auto entry = trays().tray("main")->menu->items[3];
    EXPECT_EQ(entry.text, "Neu starten");
    EXPECT_FALSE(entry.enabled);
    // The pick itself succeeds, but a disabled entry sends no event.
    ASSERT_TRUE(trays().pick_tray_item("main", "restart"));
    EXPECT_TRUE(heard("main", "menu-item-page-main").empty());

    // A page may drop its handle of an item; the tray's menu keeps it working.
    Json center = value("menu:get", {{"rid", menu["rid"]}, {"id", "centerShow"}});
    // Closing the page's handle leaves the item in the menu; its pick still sends an event, the
    // first one heard in this test.
    value("resources:close", {{"rid", center["rid"]}});
    ASSERT_TRUE(trays().pick_tray_item("main", "centerShow"));
    EXPECT_EQ(heard("main", "menu-item-page-main").size(), 1u);
}

TEST_F(TrayMenu, CheckItemsTurnOverWhenPicked) {
    app_->backend().listen("main", "menu-item-page-main", std::nullopt);
    // A Check item on the page's channel; it starts unchecked.
    Json check = value("menu:new", {{"kind", "Check"}, {"options", {{"id", "pin"}, {"text", "Pin"}, {"handler", "page-main"}}}});
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", {{"items", {check["rid"]}}}}});
    value("tray:new", {{"options", {{"id", "checks"}, {"menu", menu["rid"]}}}});
    EXPECT_EQ(value("menu:is_checked", {{"rid", check["rid"]}}), false);
    // A pick both sends the event and turns the check over; the resource and the panel's entry
    // then agree.
    ASSERT_TRUE(trays().pick_tray_item("checks", "pin"));
    EXPECT_EQ(heard("main", "menu-item-page-main").size(), 1u);
    EXPECT_EQ(value("menu:is_checked", {{"rid", check["rid"]}}), true);
    EXPECT_TRUE(trays().tray("checks")->menu->items[0].checked);
}

TEST_F(TrayMenu, APopupMenuShowsOverTheCallersWindowAndReportsPicks) {
    app_->backend().listen("other", "menu-item-page-other", std::nullopt);
    Json mine = item("open", "Open", "other", "page-other");
    Json submenu = value("menu:new", {{"kind", "Submenu"}, {"options", {{"text", "More"}, {"items", {mine["rid"]}}}}}, "other");
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", {{"items", {submenu["rid"]}}}}}, "other");
    // Without a window the popup shows over the calling page's window, other, and without a
    // position it has no at.
    value("menu:popup", {{"rid", menu["rid"]}}, "other");
    // A named window and a position override both; the position keeps fractional values.
    value("menu:popup", {{"rid", menu["rid"]}, {"window", "main"}, {"at", {{"x", 10}, {"y", 20.5}}}}, "other");
    auto popups = trays().popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].window_label, "other");
    EXPECT_FALSE(popups[0].at);
    EXPECT_EQ(popups[1].window_label, "main");
    ASSERT_TRUE(popups[1].at);
    EXPECT_EQ(popups[1].at->y, 20.5);
    // A popup records nested entries, so the submenu's own items are under items[0].items.
    ASSERT_EQ(popups[0].menu.items.size(), 1u);
    EXPECT_EQ(popups[0].menu.items[0].kind, MenuEntryKind::submenu);
    EXPECT_EQ(popups[0].menu.items[0].items[0].text, "Open");
    // pick_popup_item takes the popup's index in the order the popups were shown.
    ASSERT_TRUE(trays().pick_popup_item(0, "open"));
    EXPECT_EQ(heard("other", "menu-item-page-other").size(), 1u);
    // An unknown window is refused with its label in the text.
    EXPECT_EQ(refusal("menu:popup", {{"rid", menu["rid"]}, {"window", "nowhere"}}), "window not found: nowhere");
}

TEST_F(TrayMenu, RemotePagesCannotReachTraysMenusOrImages) {
    // The label of the child web view that holds the remote site.
    const std::string site = "qd-search-site_main";
    // Each command must be refused by its name with "not allowed", not for its arguments.
    for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
             {"tray:new", {{"options", {{"id", "evil"}}}}},
             {"tray:get_by_id", {{"id", "main"}}},
             {"menu:new", {{"kind", "MenuItem"}, {"options", {{"text", "x"}}}}},
             {"image:from_path", {{"path", icon_.string()}}},
         }) {
        auto refused = refusal(command, args, site);
        EXPECT_NE(refused.find(command + " not allowed"), std::string::npos) << refused;
    }
    // None of the refused calls made a tray.
    EXPECT_TRUE(trays().tray_ids().empty());
}

}  // namespace
}  // namespace tray_test
