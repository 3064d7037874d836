// The tray of the home screen on the real desktop backend under Xvfb, where no panel hosts
// tray icons (a session bus without a StatusNotifier watcher, or no session bus at all): the
// page builds it with the program's icons/icon.ico, every call answers, and items activated
// through the GTK menus (as a panel's click does) reach the page, show the About box and end
// the program.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "desktop_session.hpp"
#include "private_session_bus.hpp"
#include "session_checks.hpp"

namespace e2e {
namespace {

// Builds the tray "main" as the home screen does; picks arrive in window.__picked.
const char* build_home_tray = R"JS(
  const q = window.__QUENDA__;
  window.__picked = [];
  await q.listen('menu-item-page-main', (event) => window.__picked.push(event.payload));
  const icon = await q.invoke('path:resolve_directory', { directory: 'Resource', path: 'icons/icon.ico' });
  const make = async (kind, options) => (await q.invoke('menu:new', { kind, options })).rid;
  const items = [
    await make('MenuItem', { id: 'centerShow', text: 'Center Show', handler: 'page-main' }),
    await make('Predefined', { text: 'About', item: { About: { name: 'Quenda', version: 'Pro Version', icon } } }),
    await make('Predefined', { item: 'Separator' }),
    await make('MenuItem', { id: 'restart', text: 'Restart', handler: 'page-main' }),
    await make('Predefined', { text: 'Exit', item: 'Quit' }),
  ];
  window.__restart = items[3];
  const menu = await make('Menu', { id: 'main', items });
  return await q.invoke('tray:new', { options: { id: 'main', tooltip: 'Quenda', menu, icon } });
)JS";

class TrayDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session_ready(session)); }
    void TearDown() override { screenshot_test(session, "tray"); }

    PageResult run(const std::string& script) { return session.run("main", script); }
    Json page(const std::string& script) { return page_value(session, "main", script); }
    Json invoke(const std::string& command, const Json& args) { return page(invoke_script(command, args)); }

    std::vector<std::string> texts(const Json& items) {
        std::vector<std::string> shown;
        for (const auto& item : items) shown.push_back(item.value("separator", false) ? "---" : item["text"].get<std::string>());
        return shown;
    }

    TrayDesktop() : TrayDesktop(true) {}
    explicit TrayDesktop(bool with_bus)
        : bus(with_bus ? std::make_unique<notification_tests::PrivateSessionBus>() : nullptr),
          session({E2E_TRAY_HOST, {}, with_bus ? std::map<std::string, std::string>{} : no_bus}) {}

    // Made before the program starts, so that it finds this bus (and no tray host on it).
    std::unique_ptr<notification_tests::PrivateSessionBus> bus;
    DesktopSession session;

private:
    inline static const std::map<std::string, std::string> no_bus{
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenda-no-session-bus"}};
};

// A desktop with no session bus at all.
class TrayDesktopWithoutBus : public TrayDesktop {
protected:
    TrayDesktopWithoutBus() : TrayDesktop(false) {}
};

TEST_F(TrayDesktop, TheHomeTrayWorksWithoutATrayHost) {
    Json tray = page(build_home_tray);
    EXPECT_EQ(tray["id"], "main");
    EXPECT_EQ(texts(invoke("tray_items", {{"tray", "main"}})),
              (std::vector<std::string>{"Center Show", "About", "---", "Restart", "Exit"}));

    // The panel is given the icon as a PNG in the application's cache directory.
    const std::string icon = invoke("tray_icon", {{"tray", "main"}});
    EXPECT_EQ(icon.rfind((session.home() / "cache/app.quenda.traytest.app/tray-icons/").string(), 0), 0u) << icon;
    int width = 0, height = 0;
    ASSERT_NE(gdk_pixbuf_get_file_info(icon.c_str(), &width, &height), nullptr) << icon;
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);

    // Every tray call answers.
    for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
             {"tray:set_tooltip", {{"tooltip", "Quenda 1.4.8"}}},
             {"tray:set_title", {{"title", "Quenda"}}},
             {"tray:set_visible", {{"visible", false}}},
             {"tray:set_visible", {{"visible", true}}},
             {"tray:set_icon_as_template", {{"asTemplate", true}}},
             {"tray:set_show_menu_on_left_click", {{"onLeft", true}}},
             {"tray:set_temp_dir_path", {{"path", nullptr}}},
         }) {
        Json with_rid = args;
        with_rid["rid"] = tray["rid"];
        EXPECT_EQ(invoke(command, with_rid), nullptr) << command;
    }
    EXPECT_EQ(invoke("tray:get_by_id", {{"id", "main"}}), tray["rid"]);

    // A click on Center Show reaches the page that built the menu.
    invoke("tray_pick", {{"tray", "main"}, {"text", "Center Show"}});
    ASSERT_TRUE(session.wait_until("main", "return window.__picked.length === 1;"));
    EXPECT_EQ(page("return window.__picked[0].id;"), "centerShow");

    // Changes show in the panel's menu at once; a greyed-out item cannot be clicked.
    page("await window.__QUENDA__.invoke('menu:set_text', { rid: window.__restart, text: 'Relaunch' });"
         "await window.__QUENDA__.invoke('menu:set_enabled', { rid: window.__restart, enabled: false });");
    auto items = invoke("tray_items", {{"tray", "main"}});
    EXPECT_EQ(items[3]["text"], "Relaunch");
    EXPECT_EQ(items[3]["sensitive"], false);

    invoke("tray_pick", {{"tray", "main"}, {"text", "About"}});
    ASSERT_TRUE(session.wait_until("main", "return (await window.__QUENDA__.invoke('about_box', {})) !== null;"));
    EXPECT_EQ(invoke("about_box", Json::object()),
              (Json{{"name", "Quenda"}, {"version", "Pro Version"}, {"logo", {128, 128}}, {"shown", true}}));

    // Exit ends the program, with exit code 0 (before the page could report back).
    page("setTimeout(() => window.__QUENDA__.invoke('tray_pick', { tray: 'main', text: 'Exit' }), 0);");
    EXPECT_EQ(session.wait_exit(10s), 0) << session.error_output();
}

TEST_F(TrayDesktopWithoutBus, APopupMenuOverTheWindowReportsItsPickAndTraysStillAnswer) {
    page(R"JS(
      const q = window.__QUENDA__;
      window.__picked = [];
      await q.listen('menu-item-popup', (event) => window.__picked.push(event.payload));
      const open = (await q.invoke('menu:new', { kind: 'MenuItem', options: { id: 'open', text: 'Open', handler: 'popup' } })).rid;
      const more = (await q.invoke('menu:new', { kind: 'Submenu', options: { text: 'More', items: [open] } })).rid;
      const menu = (await q.invoke('menu:new', { kind: 'Menu', options: { items: [more] } })).rid;
      await q.invoke('menu:popup', { rid: menu, at: { x: 40, y: 40 } });
    )JS");
    ASSERT_TRUE(session.wait_until("main", "return await window.__QUENDA__.invoke('popup_shown', {});"))
        << session.error_output();
    auto items = invoke("tray_items", {{"popup", true}});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["text"], "More");
    EXPECT_EQ(texts(items[0]["items"]), std::vector<std::string>{"Open"});
    invoke("tray_pick", {{"popup", true}, {"text", "Open"}});
    ASSERT_TRUE(session.wait_until("main", "return window.__picked.length === 1 && window.__picked[0].id === 'open';"));

    Json tray = invoke("tray:new", {{"options", {{"id", "main"}, {"tooltip", "Quenda"}}}});
    EXPECT_EQ(tray["id"], "main");
    EXPECT_EQ(invoke("tray:set_title", {{"rid", tray["rid"]}, {"title", "x"}}), nullptr);
    EXPECT_EQ(invoke("tray_icon", {{"tray", "main"}}), "");  // the generic icon
}

}  // namespace
}  // namespace e2e
