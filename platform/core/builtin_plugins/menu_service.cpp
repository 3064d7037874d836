// The menu service: pages build menus of items, change them while they are shown, give them to
// trays ("tray:new", "tray:set_menu") or pop them up over a window. Items are resources of the
// page; a menu holds its items by reference.
//   new {kind, options} -> {rid, id}            (options: builtin_plugins/menu_build.hpp)
//   create_default {} -> {rid, id}
//   append / prepend {rid, items} ; insert {rid, items, position}   items: one id or a list
//   remove {rid, item} ; remove_at {rid, position} -> {rid, id, kind} or null
//   items {rid} -> [{rid, id, kind}] ; get {rid, id} -> {rid, id, kind} or null
//   text / set_text {rid, text} ; is_enabled / set_enabled {rid, enabled}
//   is_checked / set_checked {rid, checked} ; set_accelerator {rid, accelerator|null}
//   set_icon {rid, icon|null} ; popup {rid, window?, at?: {x, y}}
//   set_as_app_menu, set_as_window_menu, set_as_help_menu_for_nsapp,
//   set_as_windows_menu_for_nsapp {rid} -> null: application and window menu bars are not a
//   custom of this desktop's tray-and-window programs, so these do nothing here.
// Every change is drawn again at once in the trays that show the menu.

#include "builtin_plugins/image_resource.hpp"
#include "builtin_plugins/menu_book.hpp"
#include "builtin_plugins/menu_build.hpp"
#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "builtin_plugins/tray_menu_args.hpp"
#include "builtin_plugins/tray_resource.hpp"
#include "core/app_state.hpp"
#include "platform/global_shortcut.hpp"

namespace platform::detail {

namespace {

using NodePtr = std::shared_ptr<MenuNode>;

// The node of argument `rid`, checked to be of a kind the operation acts on.
NodePtr take_node(Call& call, bool (*fits)(const MenuNode&), const char* what) {
    // take_resource has already rejected the call on a bad rid or a non-MenuNode. A null return
    // therefore always means the call was answered, and every caller simply returns.
    auto node = take_resource<MenuNode>(call, "a menu or menu item");
    if (node && !fits(*node)) {
        // The call is moved into the rejection, so nothing may use `call` after this function
        // returns null.
        reject_call(std::move(call), "resource id " + std::to_string(node->key) + " is a " + kind_name(node->kind) +
                                         ", not " + what);
        return nullptr;
    }
    return node;
}

// These adapters fit the plain function pointer that take_node expects.
bool holds_items(const MenuNode& node) { return node.holds_items(); }
bool has_text(const MenuNode& node) { return node.has_text(); }
// Everything except a top-level menu counts, including submenus, separators, About and Quit.
bool is_item(const MenuNode& node) { return node.kind != MenuNodeKind::menu; }
bool is_check(const MenuNode& node) { return node.kind == MenuNodeKind::check; }
bool is_icon(const MenuNode& node) { return node.kind == MenuNodeKind::icon; }
// Submenus, separators, About and Quit are refused here, so set_accelerator rejects them.
bool takes_accelerator(const MenuNode& node) {
    return node.kind == MenuNodeKind::normal || node.kind == MenuNodeKind::check || node.kind == MenuNodeKind::icon;
}

class MenuService : public Plugin {
public:
    const std::shared_ptr<MenuBook>& book() const { return book_; }

    std::string name() const override { return "menu"; }

    // Returns false for any operation not listed and true once one of the handlers below has been
    // run.
    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "new") make_new(call);
        else if (operation == "create_default") create_default(call);
        else if (operation == "append" || operation == "prepend" || operation == "insert") add_items(call, operation);
        else if (operation == "remove") remove(call);
        else if (operation == "remove_at") remove_at(call);
        else if (operation == "items") items(call);
        else if (operation == "get") get(call);
        else if (operation == "text") text(call);
        else if (operation == "set_text") set_text(call);
        else if (operation == "is_enabled") is_enabled(call);
        else if (operation == "set_enabled") set_enabled(call);
        else if (operation == "is_checked") is_checked(call);
        else if (operation == "set_checked") set_checked(call);
        else if (operation == "set_accelerator") set_accelerator(call);
        else if (operation == "set_icon") set_icon(call);
        else if (operation == "popup") popup(call);
        else if (operation == "set_as_app_menu" || operation == "set_as_window_menu" ||
                 operation == "set_as_help_menu_for_nsapp" || operation == "set_as_windows_menu_for_nsapp")
            menu_bar(call);
        else return false;
        return true;
    }

private:
    // Every change ends here: the trays that show it draw it again.
    void changed(Call& call, Json answer = nullptr) {
        // The trays are redrawn before the page gets its answer, so a resolved change is already
        // on screen.
        book_->redraw_trays(call.app());
        resolve_call(std::move(call), std::move(answer));
    }

    void make_new(Call& call) {
        auto node = build_menu_node(call);
        // An empty result ends the call here, and no answer is sent from this method.
        if (!node) return;
        book_->add_node(call.app(), *node);
        // The fallback id is set after add_node because it reads the key, so a node given key 7
        // and no id gets id "7".
        if ((*node)->id.empty()) (*node)->id = std::to_string((*node)->key);
        resolve_call(std::move(call), Json{{"rid", (*node)->key}, {"id", (*node)->id}});
    }

    void create_default(Call& call) {
        auto menu = default_menu(call.app(), *book_);
        resolve_call(std::move(call), Json{{"rid", menu->key}, {"id", menu->id}});
    }

    void add_items(Call& call, const std::string& operation) {
        auto menu = take_node(call, holds_items, "a menu or submenu");
        if (!menu) return;
        auto value = find_call_arg(call, "items");
        if (auto* error = std::get_if<ArgError>(&value)) return reject_call(std::move(call), error->text());
        // The menu is untouched until the single insert below, and a refusal from items_for
        // becomes the rejection text.
        auto items = items_for(call.app(), *menu, *std::get<const Json*>(value));
        if (!items) return reject_call(std::move(call), items.error());
        // Prepend inserts at 0 and append at the end, while insert replaces this with the checked
        // position.
        std::size_t position = operation == "prepend" ? 0 : menu->items.size();
        if (operation == "insert") {
            auto at = take_uint32(call, "position");
            if (!at) return;
            // A position equal to the size is allowed and appends. With 3 items, position 3 goes
            // to the end and position 4 is rejected.
            if (*at > menu->items.size())
                return reject_call(std::move(call), "position " + std::to_string(*at) + " is past the end of the menu (" +
                                                        std::to_string(menu->items.size()) + " items)");
            position = *at;
        }
        // The same shared nodes go in as one block in their given order, so later edits to them
        // show in every menu that holds them.
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(position), items->begin(), items->end());
        changed(call);
    }

    void remove(Call& call) {
        auto menu = take_node(call, holds_items, "a menu or submenu");
        if (!menu) return;
        auto item = take_resource<MenuNode>(call, "a menu item", "item");
        if (!item) return;
        // The match is by pointer, so only the first occurrence is removed if the same node
        // appears twice.
        auto found = std::find(menu->items.begin(), menu->items.end(), item);
        if (found == menu->items.end()) return reject_call(std::move(call), "the item is not in this menu");
        menu->items.erase(found);
        changed(call);
    }

    void remove_at(Call& call) {
        auto menu = take_node(call, holds_items, "a menu or submenu");
        if (!menu) return;
        auto at = take_uint32(call, "position");
        if (!at) return;
        // An out-of-range position is not an error: with 2 items, position 2 answers null and
        // nothing is redrawn.
        if (*at >= menu->items.size()) return resolve_call(std::move(call), nullptr);
        // The pointer is copied before erasing so the node survives long enough to be described in
        // the answer.
        auto item = menu->items[*at];
        menu->items.erase(menu->items.begin() + *at);
        changed(call, describe_node(*item));
    }

    void items(Call& call) {
        auto menu = take_node(call, holds_items, "a menu or submenu");
        if (!menu) return;
        Json list = Json::array();
        // Only direct children are listed, not the contents of nested submenus.
        for (const auto& item : menu->items) list.push_back(describe_node(*item));
        resolve_call(std::move(call), std::move(list));
    }

    void get(Call& call) {
        auto menu = take_node(call, holds_items, "a menu or submenu");
        if (!menu) return;
        auto id = take_string(call, "id");
        if (!id) return;
        // Unlike items, this lookup descends into nested submenus, though it never matches the
        // menu itself.
        auto item = menu->find(*id);
        resolve_call(std::move(call), item ? describe_node(*item) : Json(nullptr));
    }

    void text(Call& call) {
        if (auto node = take_node(call, has_text, "an item with a text")) resolve_call(std::move(call), node->text);
    }

    void set_text(Call& call) {
        auto node = take_node(call, has_text, "an item with a text");
        if (!node) return;
        auto text = take_string(call, "text");
        if (!text) return;
        node->text = *text;
        changed(call);
    }

    void is_enabled(Call& call) {
        if (auto node = take_node(call, is_item, "a menu item")) resolve_call(std::move(call), node->enabled);
    }

    void set_enabled(Call& call) {
        auto node = take_node(call, is_item, "a menu item");
        if (!node) return;
        auto enabled = take_bool(call, "enabled");
        if (!enabled) return;
        node->enabled = *enabled;
        changed(call);
    }

    void is_checked(Call& call) {
        if (auto node = take_node(call, is_check, "a check item")) resolve_call(std::move(call), node->checked);
    }

    void set_checked(Call& call) {
        auto node = take_node(call, is_check, "a check item");
        if (!node) return;
        auto checked = take_bool(call, "checked");
        if (!checked) return;
        node->checked = *checked;
        changed(call);
    }

    void set_accelerator(Call& call) {
        auto node = take_node(call, takes_accelerator, "an item with an accelerator");
        if (!node) return;
        // An absent or null accelerator clears the current one.
        auto accelerator = take_optional_string(call, "accelerator");
        if (!accelerator) return;
        if (*accelerator) {
            // The text is only validated by the shortcut parser; the original string is stored,
            // not the parsed form.
            if (auto parsed = parse_shortcut(**accelerator); !parsed)
                return reject_call(std::move(call), "invalid accelerator \"" + **accelerator + "\": " + parsed.error());
        }
        node->accelerator = *accelerator;
        changed(call);
    }

    void set_icon(Call& call) {
        auto node = take_node(call, is_icon, "an icon item");
        if (!node) return;
        // A payload that is not an object is swapped for an empty object, so take_icon finds no
        // icon field in it.
        const Json* args = std::get_if<Json>(&call.payload());
        auto icon = take_icon(call, args && args->is_object() ? *args : Json::object(), "icon");
        if (!icon) return;
        node->icon = *icon;
        changed(call);
    }

    void popup(Call& call) {
        auto menu = take_node(call, holds_items, "a menu or submenu");
        if (!menu) return;
        auto window = take_optional_string(call, "window");
        if (!window) return;
        // Without a window argument, the popup goes over the window of the page that made the
        // call.
        const std::string label = window->value_or(call.source().window_label);
        std::optional<LogicalPosition> at;
        if (const auto* args = std::get_if<Json>(&call.payload()); args && args->is_object()) {
            // An absent or null `at` leaves the position empty, and the backend is given none.
            if (auto found = args->find("at"); found != args->end() && !found->is_null()) {
                if (!found->is_object() || !found->contains("x") || !found->contains("y") || !(*found)["x"].is_number() ||
                    !(*found)["y"].is_number())
                    return reject_call(std::move(call), ArgError{"at", call.command(),
                                                                 "invalid type: " + describe_unexpected(*found) +
                                                                     ", expected a position {x, y}"}
                                                            .text());
                // Integer and floating numbers are both accepted and read as double.
                at = LogicalPosition{(*found)["x"].get<double>(), (*found)["y"].get<double>()};
            }
        }
        auto& backend = *call.app().state().backend;
        // The window is checked before the menu backend, so a missing window is reported first.
        if (!backend.window_exists(label)) return reject_call(std::move(call), "window not found: " + label);
        TrayMenus* trays = book_->backend(call.app());
        if (!trays) return reject_call(std::move(call), "menus are not available on this system");
        // The popup is drawn from the menu's items as a model, not from the node itself.
        if (auto shown = trays->popup_menu(menu->model(), label, at); !shown)
            return reject_call(std::move(call), shown.error());
        resolve_call(std::move(call), nullptr);
    }

    void menu_bar(Call& call) {
        // The rid must still name a menu or submenu, even though nothing else is done.
        if (take_node(call, holds_items, "a menu or submenu")) resolve_call(std::move(call), nullptr);
    }

    // The book is held by shared pointer so menu_book can hand the same menus to the tray service.
    std::shared_ptr<MenuBook> book_ = std::make_shared<MenuBook>();
};

}  // namespace

PluginPtr menu_service() { return std::make_shared<MenuService>(); }

std::shared_ptr<MenuBook> menu_book(const AppHandle& app) {
    // Null when no plugin is registered as "menu" or when that plugin is not a MenuService.
    auto menus = std::dynamic_pointer_cast<MenuService>(find_plugin(app, "menu"));
    return menus ? menus->book() : nullptr;
}

}  // namespace platform::detail
