#pragma once
// Menus and menu items as pages build them. A menu (or submenu) holds items by reference, so an
// item changed later changes every menu that shows it, and a menu given to a tray goes on
// living there after the page has closed its handle. Every node is a resource of the page;
// its key (its first resource id) names it in the pictures handed to the backend.
// Touched on the event-loop thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tray_menus.hpp"
#include "platform/json.hpp"
#include "platform/resources.hpp"

namespace platform::detail {

enum class MenuNodeKind { menu, submenu, normal, check, icon, separator, about, quit };

// The kind as pages name it ("Menu", "Submenu", "MenuItem", "Check", "Icon", "Predefined").
const char* kind_name(MenuNodeKind kind);

class MenuNode : public Resource {
public:
    explicit MenuNode(MenuNodeKind kind) : kind(kind) {}

    const MenuNodeKind kind;
    MenuItemKey key = 0;
    std::string id;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> accelerator;
    std::shared_ptr<const RgbaImage> icon;
    AboutInfo about;                               // the About entry's
    std::vector<std::shared_ptr<MenuNode>> items;  // a menu's or submenu's, in order

    // The page that made the item hears its picks as the event "menu-item-<channel>" (none
    // without a channel).
    std::string owner_webview;
    std::optional<std::string> channel;

    bool holds_items() const { return kind == MenuNodeKind::menu || kind == MenuNodeKind::submenu; }
    bool has_text() const { return kind != MenuNodeKind::menu && kind != MenuNodeKind::separator; }
    // Whether `node` is this node or lies anywhere inside it.
    bool reaches(const MenuNode* node) const;
    // The first item with this identifier, searched depth first through the submenus.
    std::shared_ptr<MenuNode> find(const std::string& id) const;

    // What the backend draws.
    MenuEntry entry() const;
    MenuModel model() const;
};

// How pages see an item: {rid, id, kind}.
Json describe_node(const MenuNode& node);

}  // namespace platform::detail
