#pragma once
// Making menu nodes from the options a page sends with "menu:new":
//   kind "Menu" | "Submenu" | "MenuItem" | "Check" | "Icon" | "Predefined"
//   options {id?, text, enabled?, accelerator?, checked?, icon?, items?, handler?, item?}
//     text         required for MenuItem, Check, Icon and Submenu; optional for Predefined
//     accelerator  a shortcut text ("Control+Q"), shown beside the text
//     icon         an image path or image resource id (Icon)
//     items        resource ids of items made before (Menu, Submenu)
//     handler      the page's channel id (letters, digits, "-", "_"): picks of the item arrive
//                  in that page as the event "menu-item-<handler>" with {id, rid}
//     item         Predefined: "Separator", "Quit", "About" or {"About": {name?, version?, icon?}}

#include <memory>
#include <optional>
#include <vector>

#include "builtin_plugins/menu_book.hpp"
#include "builtin_plugins/menu_nodes.hpp"
#include "platform/call.hpp"

namespace platform::detail {

// A new node from the call's `kind` and `options`, not yet in the book; nullopt when the call
// was rejected.
std::optional<std::shared_ptr<MenuNode>> build_menu_node(Call& call);

// The items named by the resource ids in `value` (one id or a list), ready to go into `menu`:
// refused when an id is not a menu item, is a whole menu, or would put a submenu inside itself.
Result<std::vector<std::shared_ptr<MenuNode>>> items_for(const AppHandle& app, const MenuNode& menu, const Json& value);

// The default menu of the application: a submenu named after it with About, a separator and
// Quit.
std::shared_ptr<MenuNode> default_menu(const AppHandle& app, MenuBook& book);

}  // namespace platform::detail
