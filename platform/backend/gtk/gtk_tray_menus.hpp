#pragma once
// Tray icons and menus on the desktop: each tray is an Ayatana AppIndicator (a StatusNotifier
// item on the session bus, or, with no tray host there, a legacy tray icon that appears when a
// host does), its menu a GtkMenu. Panels show icons by file, so each icon is written as a PNG
// into the application's cache directory. Popped-up menus are GtkMenus at the pointer; About
// is a GtkAboutDialog. Everything runs on the event-loop thread.

#include <gtk/gtk.h>

#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <memory>
#include <string>

#include "core/tray_menus.hpp"

typedef struct _AppIndicator AppIndicator;

namespace platform::gtk {

class GtkTrayMenus final : public TrayMenus {
public:
    GtkTrayMenus() = default;
    ~GtkTrayMenus() override;
    GtkTrayMenus(const GtkTrayMenus&) = delete;
    GtkTrayMenus& operator=(const GtkTrayMenus&) = delete;

    Status show_tray(const TrayState& tray) override;
    void remove_tray(const std::string& id) override;
    Status popup_menu(const MenuModel& menu, const std::string& window_label,
                      std::optional<LogicalPosition> at) override;
    void show_about(const AboutInfo& about) override;

    // What the desktop shows now (for tests that drive the real widgets).
    GtkMenu* tray_menu(const std::string& id) const;
    std::filesystem::path tray_icon_file(const std::string& id) const;
    GtkMenu* popup() const { return popup_ ? GTK_MENU(popup_) : nullptr; }
    GtkWidget* about_box() const { return about_; }

private:
    struct Tray {
        AppIndicator* indicator = nullptr;  // owned
        GtkWidget* menu = nullptr;          // owned (sunk reference)
        std::filesystem::path icon_file;    // written by us; none for the generic icon
        TrayState shown;
    };

    Status draw_icon(Tray& tray, const TrayState& state);
    void draw_menu(Tray& tray, const TrayState& state);
    void take_down(Tray& tray);
    void close_popup();
    // Picks reported by the widgets; a pick may come from a menu that is being replaced.
    void picked(MenuItemKey key) const { report_pick(key); }

    std::map<std::string, Tray> trays_;
    GtkWidget* popup_ = nullptr;  // the menu popped up last (sunk reference)
    GtkWidget* about_ = nullptr;  // the About box while it is open
    unsigned long icon_files_ = 0;
};

// A click of `button` where the pointer is now, over `surface`. GTK places and grabs a popup by
// the event that opened it; a page's call (or a test standing in for the panel) is none, so this
// stands in. The caller frees it with gdk_event_free.
GdkEvent* pointer_click_over(GdkWindow* surface, guint button);

}  // namespace platform::gtk
