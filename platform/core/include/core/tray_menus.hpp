#pragma once
// Tray icons and menus, as a backend shows them. The core keeps what pages built (menus, items,
// trays, images: builtin_plugins/menu_*, tray_*, image_*) and hands the backend whole
// descriptions: a tray with its icon, texts and menu, a menu to pop up, an About box to show.
// A backend draws them and reports the items the user picks. Every method is called on the
// event-loop thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/result.hpp"

namespace platform {

// A decoded image: 8-bit RGBA, rows top to bottom, no padding (width * height * 4 bytes).
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// Names one menu item for as long as the process runs; picks are reported by it.
using MenuItemKey = std::uint32_t;

enum class MenuEntryKind { normal, check, icon, submenu, separator, about, quit };

// One entry of a menu as it is to be drawn. Images are compared by identity: an image that
// changes is a new image.
struct MenuEntry {
    MenuItemKey key = 0;
    MenuEntryKind kind = MenuEntryKind::normal;
    std::string id;  // the identifier the page gave the item
    std::string text;
    bool enabled = true;
    bool checked = false;                    // check items
    std::optional<std::string> accelerator;  // shown beside the text ("Control+KeyQ")
    std::shared_ptr<const RgbaImage> icon;   // icon items
    std::vector<MenuEntry> items;            // a submenu's entries

    bool operator==(const MenuEntry&) const = default;
};

struct MenuModel {
    std::vector<MenuEntry> items;
    bool operator==(const MenuModel&) const = default;
};

// What the standard About entry shows.
struct AboutInfo {
    std::string name;
    std::string version;
    std::shared_ptr<const RgbaImage> icon;
};

// A tray icon, whole. Trays are told apart by id.
struct TrayState {
    std::string id;
    std::shared_ptr<const RgbaImage> icon;  // none: the backend's generic application icon
    std::optional<std::string> tooltip;
    std::optional<std::string> title;  // text shown beside the icon, where the panel shows one
    bool visible = true;
    std::optional<MenuModel> menu;
};

class TrayMenus {
public:
    virtual ~TrayMenus() = default;

    // What the core hands over before its first tray or menu: where picks go, and a folder of
    // the application's own (in its cache directory) where icon files may be written for a
    // panel that wants files rather than pixels.
    struct Connection {
        std::function<void(MenuItemKey)> item_picked;
        std::filesystem::path icon_folder;
    };
    void connect(Connection connection) { connection_ = std::move(connection); }
    bool connected() const { return static_cast<bool>(connection_.item_picked); }

    // Shows a new tray, or brings one with the same id up to date. A desktop without a tray
    // host is not an error: the tray exists and is shown when a host appears.
    virtual Status show_tray(const TrayState& tray) = 0;
    virtual void remove_tray(const std::string& id) = 0;
    // Pops the menu up over the window, at the pointer or at a point of the window (logical
    // pixels from its top left corner).
    virtual Status popup_menu(const MenuModel& menu, const std::string& window_label,
                              std::optional<LogicalPosition> at) = 0;
    // Shows the application's About box (one at a time).
    virtual void show_about(const AboutInfo& about) = 0;

protected:
    // For the backend: the user picked this item.
    void report_pick(MenuItemKey key) const {
        if (connection_.item_picked) connection_.item_picked(key);
    }
    const std::filesystem::path& icon_folder() const { return connection_.icon_folder; }

private:
    Connection connection_;
};

}  // namespace platform
