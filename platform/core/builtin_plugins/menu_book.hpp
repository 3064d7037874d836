#pragma once
// What the menu and tray services share: every menu node by key (so that a pick finds its item
// even after the page closed the item's handle), the trays by id, and the way to the backend.
// Touched on the event-loop thread only.

#include <map>
#include <memory>
#include <string>

#include "builtin_plugins/menu_nodes.hpp"
#include "core/tray_menus.hpp"
#include "platform/app.hpp"

namespace platform::detail {

class TrayResource;

// The event that carries a pick to the page that made the item: "menu-item-<channel>", with
// the payload {id, rid}.
std::string menu_event_name(const std::string& channel);

class MenuBook : public std::enable_shared_from_this<MenuBook> {
public:
    // The backend's trays and menus, connected to this book on first use; null when the
    // backend has none.
    TrayMenus* backend(const AppHandle& app);

    // Adds a new node to the resource table and to the book; its key is its resource id.
    MenuItemKey add_node(const AppHandle& app, const std::shared_ptr<MenuNode>& node);

    std::shared_ptr<TrayResource> tray(const std::string& id) const;
    // An id for a tray made without one: "tray-1", "tray-2", ...
    std::string unused_tray_id();
    void add_tray(const std::shared_ptr<TrayResource>& tray);
    // Forgets the tray with this id when it is this one (and says whether it was).
    bool forget_tray(const std::string& id, const TrayResource* tray);

    // Draws every tray again after a menu or an item changed; the backend leaves a tray that
    // looks the same alone.
    void redraw_trays(const AppHandle& app);

    // The user picked the item with this key.
    void picked(const AppHandle& app, MenuItemKey key);

private:
    std::map<MenuItemKey, std::weak_ptr<MenuNode>> nodes_;
    std::map<std::string, std::shared_ptr<TrayResource>> trays_;
    unsigned long tray_count_ = 0;
};

// The book of the application's menu service (which the tray service shares).
std::shared_ptr<MenuBook> menu_book(const AppHandle& app);

}  // namespace platform::detail
