// Every tray call answers, also where this desktop has nothing to do, and changes what the
// panel shows; a tray given back goes off the panel and frees its id.

#include "tray_app.hpp"

namespace tray_test {
namespace {

class TrayCalls : public TrayApp {
protected:
    // Makes a tray with this id, a tooltip and the copied icon's path; the value is the tray's
    // {rid, id}.
    Json make_tray(const std::string& id) {
        return value("tray:new", {{"options", {{"id", id}, {"tooltip", "Quenda"}, {"icon", icon_.string()}}}});
    }
};

TEST_F(TrayCalls, SetCallsAnswerAndChangeThePanel) {
    Json tray = make_tray("main");
    Json rid = tray["rid"];
    Json menu = value("menu:new", {{"kind", "Menu"}, {"options", {{"items", {item("a", "A")["rid"]}}}}});
    // A 1 x 1 image from base64 RGBA data; its value is the image's resource id, which set_icon
    // takes directly.
    Json image = value("image:new", {{"rgba", "AAAA/w=="}, {"width", 1}, {"height", 1}});

    // Each setter answers null; the checks further down read the headless panel's record of tray
    // "main", not these answers.
    EXPECT_EQ(value("tray:set_tooltip", {{"rid", rid}, {"tooltip", "Quenda 2"}}), nullptr);
    EXPECT_EQ(value("tray:set_title", {{"rid", rid}, {"title", "3 new"}}), nullptr);
    EXPECT_EQ(value("tray:set_menu", {{"rid", rid}, {"menu", menu["rid"]}}), nullptr);
    EXPECT_EQ(value("tray:set_icon", {{"rid", rid}, {"icon", image}}), nullptr);
    // Hiding the tray keeps its record on the panel, so tray("main") still finds it, with visible
    // false.
    EXPECT_EQ(value("tray:set_visible", {{"rid", rid}, {"visible", false}}), nullptr);
    auto shown = trays().tray("main");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tooltip, "Quenda 2");
    EXPECT_EQ(shown->title, "3 new");
    ASSERT_TRUE(shown->menu);
    EXPECT_EQ(shown->menu->items.at(0).id, "a");
    ASSERT_TRUE(shown->icon);
    EXPECT_EQ(shown->icon->width, 1u);
    EXPECT_FALSE(shown->visible);

    // Null takes a setting away.
    value("tray:set_tooltip", {{"rid", rid}, {"tooltip", nullptr}});
    value("tray:set_menu", {{"rid", rid}, {"menu", nullptr}});
    value("tray:set_icon", {{"rid", rid}, {"icon", nullptr}});
    // Fetched again after the changes, so the checks read the current record.
    shown = trays().tray("main");
    EXPECT_FALSE(shown->tooltip);
    EXPECT_FALSE(shown->menu);
    EXPECT_FALSE(shown->icon);

    // What only other desktops do is answered with null.
    EXPECT_EQ(value("tray:set_icon_as_template", {{"rid", rid}, {"asTemplate", true}}), nullptr);
    EXPECT_EQ(value("tray:set_show_menu_on_left_click", {{"rid", rid}, {"onLeft", false}}), nullptr);
    EXPECT_EQ(value("tray:set_temp_dir_path", {{"rid", rid}, {"path", "/tmp"}}), nullptr);
}

TEST_F(TrayCalls, RemovingATrayTakesItOffThePanelAndFreesItsId) {
    Json first = make_tray("main");
    make_tray("second");
    // Removing by id answers null and leaves the other tray on the panel.
    EXPECT_EQ(value("tray:remove_by_id", {{"id", "main"}}), nullptr);
    EXPECT_EQ(trays().tray_ids(), std::vector<std::string>{"second"});
    // A lookup of a removed id answers null instead of refusing; the refusals below show that the
    // old rid no longer names a tray and that removing the id again is refused.
    EXPECT_EQ(value("tray:get_by_id", {{"id", "main"}}), nullptr);
    EXPECT_EQ(refusal("tray:set_tooltip", {{"rid", first["rid"]}, {"tooltip", "x"}}),
              "resource id " + first["rid"].dump() + " is not a tray");
    EXPECT_EQ(refusal("tray:remove_by_id", {{"id", "main"}}), "no tray with the id \"main\"");

    Json again = make_tray("main");
    // The id is free again, but the new tray gets a fresh rid, so the old handle does not name the
    // new tray.
    EXPECT_NE(again["rid"], first["rid"]);
    // Giving the handle back removes it too.
    value("resources:close", {{"rid", again["rid"]}});
    // drain runs the backend's pending work, so the removal from resources:close is on the panel
    // when it is checked.
    app_->backend().drain();
    EXPECT_EQ(trays().tray_ids(), std::vector<std::string>{"second"});
}

TEST_F(TrayCalls, ATrayMadeWithoutAnIdGetsOne) {
    // An empty argument object and null options both count as no options; made ids are numbered in
    // the order trays are made, from 1.
    Json first = value("tray:new", Json::object());
    Json second = value("tray:new", {{"options", nullptr}});
    EXPECT_EQ(first["id"], "tray-1");
    EXPECT_EQ(second["id"], "tray-2");
    // get_by_id answers with the tray's rid alone, not with the {rid, id} object.
    EXPECT_EQ(value("tray:get_by_id", {{"id", "tray-2"}}), second["rid"]);
    auto shown = trays().tray("tray-1");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->icon);
    EXPECT_FALSE(shown->menu);
}

TEST_F(TrayCalls, BadArgumentsAreRefusedAndMakeNoTray) {
    Json image = value("image:new", {{"rgba", "AAAA/w=="}, {"width", 1}, {"height", 1}});
    Json leaf = item("leaf", "Leaf");
    struct Case {
        Json options;
        std::string refusal;
    };
    // Each case is one wrong option; the refusal names the path of the bad argument, or the
    // resource id that is of the wrong kind.
    for (const auto& [options, expected] : std::vector<Case>{
             {{{"id", 5}}, "invalid args `options.id` for command `tray:new`: invalid type: integer `5`, expected a non-empty string"},
             {{{"tooltip", true}}, "invalid args `options.tooltip` for command `tray:new`: invalid type: boolean `true`, expected a string"},
             {{{"menu", image}}, "resource id " + image.dump() + " is not a menu"},
             {{{"menu", leaf["rid"]}}, "resource id " + leaf["rid"].dump() + " is not a menu"},
             {{{"icon", {{"path", "x"}}}}, "invalid args `icon` for command `tray:new`: invalid type: map, expected an image path or an image resource id"},
             {{{"icon", leaf["rid"]}}, "resource id " + leaf["rid"].dump() + " is not an image"},
             {{{"icon", outside_.string()}}, "the image file " + outside_.string() + " is not allowed: only files in the resource directory or the application's own directories are read"},
         }) {
        EXPECT_EQ(refusal("tray:new", {{"options", options}}), expected) << options.dump();
    }
    // None of the refused calls left a tray behind.
    EXPECT_TRUE(trays().tray_ids().empty());
    EXPECT_EQ(refusal("tray:set_visible", {{"rid", image}, {"visible", true}}), "resource id " + image.dump() + " is not a tray");
    // A missing required key is refused before any lookup, with the key named in the text.
    EXPECT_EQ(refusal("tray:get_by_id", Json::object()),
              "invalid args `id` for command `tray:get_by_id`: command tray:get_by_id missing required key id");
}

}  // namespace
}  // namespace tray_test
