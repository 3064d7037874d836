// Menus change as pages edit them: items go in and out at any place, are found by id through
// submenus, and the refusals say what is wrong (a menu inside itself, a missing text, items of
// other systems' menus).

#include "tray_app.hpp"

namespace tray_test {
namespace {

class MenuEdit : public TrayApp {
protected:
    // Lists the ids of a menu's items in order, as menu:items returns them.
    std::vector<std::string> ids(const Json& menu) {
        std::vector<std::string> found;
        for (const auto& entry : value("menu:items", {{"rid", menu["rid"]}})) found.push_back(entry["id"]);
        return found;
    }
};

TEST_F(MenuEdit, ItemsGoInAndOutAtAnyPlace) {
    Json a = item("a", "A"), b = item("b", "B"), c = item("c", "C"), d = item("d", "D");
    // Reaches a, b, c, d through every way of adding items: b at creation, d appended, a prepended
    // and c inserted at position 2, between b and d.
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", {{"items", {b["rid"]}}}}});
    value("menu:append", {{"rid", menu["rid"]}, {"items", {d["rid"]}}});
    // prepend gets a single rid rather than a list, so both forms are accepted.
    value("menu:prepend", {{"rid", menu["rid"]}, {"items", a["rid"]}});
    value("menu:insert", {{"rid", menu["rid"]}, {"items", {c["rid"]}}, {"position", 2}});
    EXPECT_EQ(ids(menu), (std::vector<std::string>{"a", "b", "c", "d"}));
    // With 4 items in the menu, position 5 is refused and the message gives the count.
    EXPECT_EQ(refusal("menu:insert", {{"rid", menu["rid"]}, {"items", {c["rid"]}}, {"position", 5}}),
              "position 5 is past the end of the menu (4 items)");

    value("menu:remove", {{"rid", menu["rid"]}, {"item", b["rid"]}});
    // remove_at answers with the removed item's description, here a at position 0.
    EXPECT_EQ(value("menu:remove_at", {{"rid", menu["rid"]}, {"position", 0}}),
              (Json{{"rid", a["rid"]}, {"id", "a"}, {"kind", "MenuItem"}}));
    // Unlike insert, remove_at answers null for a position past the end instead of refusing.
    EXPECT_EQ(value("menu:remove_at", {{"rid", menu["rid"]}, {"position", 9}}), nullptr);
    EXPECT_EQ(ids(menu), (std::vector<std::string>{"c", "d"}));
    // Removing b a second time is refused because it has already left the menu.
    EXPECT_EQ(refusal("menu:remove", {{"rid", menu["rid"]}, {"item", b["rid"]}}), "the item is not in this menu");
}

TEST_F(MenuEdit, ItemsAreFoundByIdThroughSubmenus) {
    Json deep = item("deep", "Deep");
    Json inner = value("menu:new", {{"kind", "Submenu"}, {"options", {{"id", "inner"}, {"text", "Inner"}, {"items", {deep["rid"]}}}}});
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", {{"items", {inner["rid"]}}}}});
    // menu:get searches through nested submenus, finds submenus themselves by id, and answers null
    // for an unknown id.
    EXPECT_EQ(value("menu:get", {{"rid", menu["rid"]}, {"id", "deep"}}), (Json{{"rid", deep["rid"]}, {"id", "deep"}, {"kind", "MenuItem"}}));
    EXPECT_EQ(value("menu:get", {{"rid", menu["rid"]}, {"id", "inner"}})["kind"], "Submenu");
    EXPECT_EQ(value("menu:get", {{"rid", menu["rid"]}, {"id", "none"}}), nullptr);
    EXPECT_EQ(value("menu:text", {{"rid", inner["rid"]}}), "Inner");
}

TEST_F(MenuEdit, ItemStatesAreReadAsTheyWereSet) {
    // The check item starts checked and disabled, so each getter reads back what was set rather
    // than a default.
    Json check = value("menu:new", {{"kind", "Check"}, {"options", {{"text", "Pin"}, {"checked", true}, {"enabled", false}}}});
    EXPECT_EQ(value("menu:is_checked", {{"rid", check["rid"]}}), true);
    EXPECT_EQ(value("menu:is_enabled", {{"rid", check["rid"]}}), false);
    value("menu:set_checked", {{"rid", check["rid"]}, {"checked", false}});
    value("menu:set_enabled", {{"rid", check["rid"]}, {"enabled", true}});
    EXPECT_EQ(value("menu:is_checked", {{"rid", check["rid"]}}), false);
    EXPECT_EQ(value("menu:is_enabled", {{"rid", check["rid"]}}), true);
    EXPECT_EQ(value("menu:set_accelerator", {{"rid", check["rid"]}, {"accelerator", "Control+Shift+P"}}), nullptr);

    Json icon = value("menu:new", {{"kind", "Icon"}, {"options", {{"text", "Logo"}, {"icon", icon_.string()}}}});
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", {{"items", {check["rid"], icon["rid"]}}}}});
    // Attaching the menu to a tray lets the test read the items as the tray holds them through
    // trays().
    value("tray:new", {{"options", {{"id", "t"}, {"menu", menu["rid"]}}}});
    auto entries = trays().tray("t")->menu->items;
    EXPECT_EQ(entries[0].accelerator, "Control+Shift+P");
    ASSERT_TRUE(entries[1].icon);
    // The program icon gives its 256 px picture.
    EXPECT_EQ(entries[1].icon->width, 256u);
    value("menu:set_icon", {{"rid", icon["rid"]}, {"icon", nullptr}});
    // Setting the icon to null removes it from the item the tray shows.
    EXPECT_FALSE(trays().tray("t")->menu->items[1].icon);
    // Generated ids are the items' resource ids.
    EXPECT_EQ(check["id"], check["rid"].dump());
}

TEST_F(MenuEdit, TheDefaultMenuHoldsAboutAndQuitUnderTheProductName) {
    // The default menu is one submenu titled with the product name, holding three items with About
    // Quenda first and Quit third.
    Json menu = value("menu:create_default", Json::object());
    auto items = value("menu:items", {{"rid", menu["rid"]}});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(value("menu:text", {{"rid", items[0]["rid"]}}), "Quenda");
    auto inner = value("menu:items", {{"rid", items[0]["rid"]}});
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_EQ(value("menu:text", {{"rid", inner[0]["rid"]}}), "About Quenda");
    EXPECT_EQ(value("menu:text", {{"rid", inner[2]["rid"]}}), "Quit");
    // Each placement command resolves with null here.
    for (const char* operation : {"set_as_app_menu", "set_as_window_menu", "set_as_help_menu_for_nsapp", "set_as_windows_menu_for_nsapp"})
        EXPECT_EQ(value(std::string("menu:") + operation, {{"rid", menu["rid"]}}), nullptr) << operation;
}

TEST_F(MenuEdit, RefusalsSayWhatIsWrong) {
    Json leaf = item("leaf", "Leaf");
    Json sub = value("menu:new", {{"kind", "Submenu"}, {"options", {{"text", "Sub"}}}});
    // sub sits inside outer, so appending outer to sub would form a cycle, the first case below.
    Json outer = value("menu:new", {{"kind", "Submenu"}, {"options", {{"text", "Outer"}, {"items", {sub["rid"]}}}}});
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", Json::object()}});
    struct Case {
        std::string command;
        Json args;
        std::string refusal;
    };
    // Cases cover cycles, a Menu used as an item, a target that holds no items, wrong argument
    // types, missing or misplaced options, an unavailable predefined item, a bad handler name and
    // getters on the wrong kind.
    for (const auto& [command, args, expected] : std::vector<Case>{
             {"menu:append", {{"rid", sub["rid"]}, {"items", {outer["rid"]}}}, "a submenu cannot hold itself"},
             {"menu:append", {{"rid", sub["rid"]}, {"items", {sub["rid"]}}}, "a submenu cannot hold itself"},
             {"menu:append", {{"rid", sub["rid"]}, {"items", {menu["rid"]}}}, "a menu cannot be an item of another menu; use a submenu"},
             {"menu:append", {{"rid", leaf["rid"]}, {"items", {sub["rid"]}}}, "resource id " + leaf["rid"].dump() + " is a MenuItem, not a menu or submenu"},
             {"menu:append", {{"rid", menu["rid"]}, {"items", {"x"}}}, "invalid type: string \"x\", expected the resource id of a menu item"},
             {"menu:new", {{"kind", "MenuItem"}, {"options", {{"id", "x"}}}}, "a MenuItem needs a text"},
             {"menu:new", {{"kind", "Button"}}, "unknown menu item kind \"Button\"; expected Menu, Submenu, MenuItem, Check, Icon or Predefined"},
             {"menu:new", {{"kind", "MenuItem"}, {"options", {{"text", "x"}, {"items", {leaf["rid"]}}}}}, "a MenuItem holds no items"},
             {"menu:new", {{"kind", "Predefined"}, {"options", {{"item", "Copy"}}}},
              "the predefined menu item \"Copy\" is not available here; available: \"About\", \"Separator\", \"Quit\""},
             {"menu:new", {{"kind", "Predefined"}, {"options", Json::object()}},
              "invalid args `options.item` for command `menu:new`: command menu:new missing required key item"},
             {"menu:new", {{"kind", "MenuItem"}, {"options", {{"text", "x"}, {"handler", "a b"}}}},
              "invalid handler \"a b\": use letters, digits, \"-\" and \"_\""},
             {"menu:new", {{"kind", "MenuItem"}, {"options", {{"text", 3}}}},
              "invalid args `options.text` for command `menu:new`: invalid type: integer `3`, expected a string"},
             {"menu:set_checked", {{"rid", leaf["rid"]}, {"checked", true}}, "resource id " + leaf["rid"].dump() + " is a MenuItem, not a check item"},
             {"menu:text", {{"rid", menu["rid"]}}, "resource id " + menu["rid"].dump() + " is a Menu, not an item with a text"},
         }) {
        EXPECT_EQ(refusal(command, args), expected) << command << " " << args.dump();
    }
    auto accelerator = refusal("menu:set_accelerator", {{"rid", leaf["rid"]}, {"accelerator", "Control+Nothing+Q"}});
    // Only the start of the accelerator message is fixed; the parser's reason after it is not
    // checked.
    EXPECT_EQ(accelerator.rfind("invalid accelerator \"Control+Nothing+Q\": ", 0), 0u) << accelerator;
    // The refused appends left sub empty, so a refusal adds nothing.
    EXPECT_TRUE(value("menu:items", {{"rid", sub["rid"]}}).empty());
}

}  // namespace
}  // namespace tray_test
