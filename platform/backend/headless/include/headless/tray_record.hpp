#pragma once
// Trays and menus of the in-memory backend: kept as records that tests look at, with a way to
// pick an item as a user would in the panel or in a popped-up menu.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/tray_menus.hpp"

namespace platform::headless {

class HeadlessTrayMenus : public TrayMenus {
public:
    struct Popup {
        MenuModel menu;
        std::string window_label;
        std::optional<LogicalPosition> at;
    };

    // --- TrayMenus (event-loop thread) ---
    Status show_tray(const TrayState& tray) override;
    void remove_tray(const std::string& id) override;
    Status popup_menu(const MenuModel& menu, const std::string& window_label,
                      std::optional<LogicalPosition> at) override;
    void show_about(const AboutInfo& about) override;

    // --- what a test looks at (snapshots, any thread) ---
    std::optional<TrayState> tray(const std::string& id) const;
    std::vector<std::string> tray_ids() const;  // trays on the panel now, in the order made
    std::vector<Popup> popups() const;
    std::vector<AboutInfo> about_boxes() const;

    // --- what a test does (any thread) ---
    // Picks the first item with this id in the tray's menu (or a popped-up menu), searched
    // through its submenus, as a user's click would; false when there is no such tray or
    // item. The core handles the pick on the event loop (drain the backend to wait for it).
    bool pick_tray_item(const std::string& tray_id, const std::string& item_id);
    bool pick_popup_item(std::size_t popup, const std::string& item_id);

private:
    bool pick(const MenuModel& menu, const std::string& item_id);

    mutable std::mutex mutex_;
    std::vector<TrayState> trays_;
    std::vector<Popup> popups_;
    std::vector<AboutInfo> about_boxes_;
};

}  // namespace platform::headless
