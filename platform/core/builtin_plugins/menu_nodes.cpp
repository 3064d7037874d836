/*
 * Implements the queries and conversions of the menu node tree. kind_name supplies the page-facing
 * kind used by describe_node and by rejection texts elsewhere. reaches and find walk a node's
 * items recursively, depth first. entry copies one node's fields and recurses into its children.
 * model wraps only the children of a root, with no entry for the root itself.
 */
#include "builtin_plugins/menu_nodes.hpp"

namespace platform::detail {

const char* kind_name(MenuNodeKind kind) {
    switch (kind) {
        case MenuNodeKind::menu: return "Menu";
        case MenuNodeKind::submenu: return "Submenu";
        case MenuNodeKind::normal: return "MenuItem";
        case MenuNodeKind::check: return "Check";
        case MenuNodeKind::icon: return "Icon";
        case MenuNodeKind::separator:
        case MenuNodeKind::about:
        case MenuNodeKind::quit: return "Predefined";
    }
    // Reached only for a value that matches no enumerator, since every listed case returns above.
    return "MenuItem";
}

bool MenuNode::reaches(const MenuNode* node) const {
    // Identity is by address, so another node that happens to share this node's id does not count
    // as reached.
    if (node == this) return true;
    for (const auto& item : items)
        if (item->reaches(node)) return true;
    return false;
}

std::shared_ptr<MenuNode> MenuNode::find(const std::string& wanted) const {
    for (const auto& item : items) {
        // A child is tested before its own subtree, and its subtree before later siblings: with
        // items [A{x}, x], the "x" nested in A is returned rather than the later sibling.
        if (item->id == wanted) return item;
        if (auto inside = item->find(wanted)) return inside;
    }
    return nullptr;
}

MenuEntry MenuNode::entry() const {
    MenuEntry entry;
    entry.key = key;
    entry.id = id;
    entry.text = text;
    entry.enabled = enabled;
    entry.checked = checked;
    entry.accelerator = accelerator;
    entry.icon = icon;
    switch (kind) {
        case MenuNodeKind::menu:
        // Both a top-level menu and a submenu become submenu entries, because the drawn model has
        // no separate menu kind.
        case MenuNodeKind::submenu: entry.kind = MenuEntryKind::submenu; break;
        case MenuNodeKind::normal: entry.kind = MenuEntryKind::normal; break;
        case MenuNodeKind::check: entry.kind = MenuEntryKind::check; break;
        case MenuNodeKind::icon: entry.kind = MenuEntryKind::icon; break;
        case MenuNodeKind::separator: entry.kind = MenuEntryKind::separator; break;
        case MenuNodeKind::about: entry.kind = MenuEntryKind::about; break;
        case MenuNodeKind::quit: entry.kind = MenuEntryKind::quit; break;
    }
    // Children are converted recursively and in order, so a node shared by two menus is drawn as
    // its own entry in each.
    for (const auto& item : items) entry.items.push_back(item->entry());
    return entry;
}

MenuModel MenuNode::model() const {
    MenuModel model;
    for (const auto& item : items) model.items.push_back(item->entry());
    return model;
}

Json describe_node(const MenuNode& node) { return Json{{"rid", node.key}, {"id", node.id}, {"kind", kind_name(node.kind)}}; }

}  // namespace platform::detail
