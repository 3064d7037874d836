// The tray service: icons in the panel's tray, each with a menu. One tray per id for the whole
// program; a page finds a tray made earlier (by itself before a reload, or by another page) with
// "get_by_id".
//   new {options: {id?, tooltip?, title?, menu?, icon?, ...}} -> {rid, id}
//        menu: the resource id of a menu; icon: an image path or image resource id
//   get_by_id {id} -> rid or null ; remove_by_id {id} -> null
//   set_icon {rid, icon|null} ; set_menu {rid, menu|null} ; set_tooltip {rid, tooltip|null}
//   set_title {rid, title|null} ; set_visible {rid, visible}
//   set_icon_as_template, set_show_menu_on_left_click, set_temp_dir_path {rid, ...} -> null:
//        template icons are a notion of other systems, panels here always show the menu on a
//        click, and icon files go to the application's cache directory.
// A desktop without a tray host (no StatusNotifier watcher) is no error: the tray is made and
// answers every call, and shows once a host appears.

#include "builtin_plugins/image_resource.hpp"
#include "builtin_plugins/menu_book.hpp"
#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "builtin_plugins/tray_menu_args.hpp"
#include "builtin_plugins/tray_resource.hpp"
#include "core/app_state.hpp"

namespace platform::detail {

namespace {

using TrayPtr = std::shared_ptr<TrayResource>;

// The menu named by a value: a menu's or submenu's resource id, or null for none.
Result<std::shared_ptr<MenuNode>> menu_from_value(const AppHandle& app, const Json& value) {
    if (value.is_null()) return std::shared_ptr<MenuNode>();
    auto rid = as_uint32(value);
    if (!rid) return make_error("invalid type: " + describe_unexpected(value) + ", expected the resource id of a menu");
    auto node = resource_table(app).get<MenuNode>(*rid);
    if (!node || !node->holds_items()) return make_error("resource id " + value.dump() + " is not a menu");
    return node;
}

class TrayService : public Plugin {
public:
    std::string name() const override { return "tray"; }

    bool handle_call(const std::string& operation, Call& call) override {
        book_ = menu_book(call.app());
        if (!book_) return false;
        if (operation == "new") make_new(call);
        else if (operation == "get_by_id") get_by_id(call);
        else if (operation == "remove_by_id") remove_by_id(call);
        else if (operation == "set_icon") set_icon(call);
        else if (operation == "set_menu") set_menu(call);
        else if (operation == "set_tooltip") set_text(call, "tooltip", &TrayResource::tooltip);
        else if (operation == "set_title") set_text(call, "title", &TrayResource::title);
        else if (operation == "set_visible") set_visible(call);
        else if (operation == "set_icon_as_template" || operation == "set_show_menu_on_left_click" ||
                 operation == "set_temp_dir_path")
            nothing_here(call);
        else return false;
        return true;
    }

private:
    static const Json& args_of(const Call& call) {
        static const Json empty = Json::object();
        const Json* args = std::get_if<Json>(&call.payload());
        return args && args->is_object() ? *args : empty;
    }

    // Draws the tray with its changed state and answers the call.
    void draw(Call& call, const TrayResource& tray) {
        TrayMenus* trays = book_->backend(call.app());
        if (!trays) return reject_call(std::move(call), "trays are not available on this system");
        if (auto shown = trays->show_tray(tray.state()); !shown) return reject_call(std::move(call), shown.error());
        resolve_call(std::move(call), nullptr);
    }

    void make_new(Call& call) {
        auto options = take_options(call);
        if (!options) return;
        std::string id;
        if (auto found = options->find("id"); found != options->end() && !found->is_null()) {
            if (!found->is_string() || found->get<std::string>().empty())
                return reject_call(std::move(call), ArgError{"options.id", call.command(),
                                                             "invalid type: " + describe_unexpected(*found) +
                                                                 ", expected a non-empty string"}
                                                        .text());
            id = found->get<std::string>();
        }
        if (!id.empty() && book_->tray(id)) return reject_call(std::move(call), "a tray with the id \"" + id + "\" exists already");
        TrayMenus* trays = book_->backend(call.app());
        if (!trays) return reject_call(std::move(call), "trays are not available on this system");

        std::optional<std::string> tooltip, title;
        for (auto [key, out] : {std::pair{"tooltip", &tooltip}, std::pair{"title", &title}}) {
            auto found = options->find(key);
            if (found == options->end() || found->is_null()) continue;
            if (!found->is_string())
                return reject_call(std::move(call), ArgError{std::string("options.") + key, call.command(),
                                                             "invalid type: " + describe_unexpected(*found) +
                                                                 ", expected a string"}
                                                        .text());
            *out = found->get<std::string>();
        }
        std::shared_ptr<MenuNode> menu;
        if (auto found = options->find("menu"); found != options->end()) {
            auto named = menu_from_value(call.app(), *found);
            if (!named) return reject_call(std::move(call), named.error());
            menu = *named;
        }
        auto icon = take_icon(call, *options, "icon");
        if (!icon) return;

        if (id.empty()) id = book_->unused_tray_id();
        auto tray = std::make_shared<TrayResource>(book_, call.app().shared_state(), id);
        const ResourceId rid = resource_table(call.app()).add(tray);
        tray->rid = rid;
        tray->icon = *icon;
        tray->tooltip = tooltip;
        tray->title = title;
        tray->menu = menu;
        if (auto shown = trays->show_tray(tray->state()); !shown) {
            resource_table(call.app()).close(rid);
            trays->remove_tray(tray->id);
            return reject_call(std::move(call), shown.error());
        }
        book_->add_tray(tray);
        resolve_call(std::move(call), Json{{"rid", rid}, {"id", tray->id}});
    }

    void get_by_id(Call& call) {
        auto id = take_string(call, "id");
        if (!id) return;
        auto tray = book_->tray(*id);
        resolve_call(std::move(call), tray ? Json(tray->rid) : Json(nullptr));
    }

    void remove_by_id(Call& call) {
        auto id = take_string(call, "id");
        if (!id) return;
        auto tray = book_->tray(*id);
        if (!tray) return reject_call(std::move(call), "no tray with the id \"" + *id + "\"");
        resource_table(call.app()).close(tray->rid);
        resolve_call(std::move(call), nullptr);
    }

    void set_icon(Call& call) {
        auto tray = take_resource<TrayResource>(call, "a tray");
        if (!tray) return;
        auto icon = take_icon(call, args_of(call), "icon");
        if (!icon) return;
        tray->icon = *icon;
        draw(call, *tray);
    }

    void set_menu(Call& call) {
        auto tray = take_resource<TrayResource>(call, "a tray");
        if (!tray) return;
        auto found = args_of(call).find("menu");
        auto menu = menu_from_value(call.app(), found == args_of(call).end() ? Json(nullptr) : *found);
        if (!menu) return reject_call(std::move(call), menu.error());
        tray->menu = *menu;
        draw(call, *tray);
    }

    void set_text(Call& call, const char* key, std::optional<std::string> TrayResource::*field) {
        auto tray = take_resource<TrayResource>(call, "a tray");
        if (!tray) return;
        auto text = take_optional_string(call, key);
        if (!text) return;
        (*tray).*field = *text;
        draw(call, *tray);
    }

    void set_visible(Call& call) {
        auto tray = take_resource<TrayResource>(call, "a tray");
        if (!tray) return;
        auto visible = take_bool(call, "visible");
        if (!visible) return;
        tray->visible = *visible;
        draw(call, *tray);
    }

    void nothing_here(Call& call) {
        if (take_resource<TrayResource>(call, "a tray")) resolve_call(std::move(call), nullptr);
    }

    std::shared_ptr<MenuBook> book_;
};

}  // namespace

PluginPtr tray_service() { return std::make_shared<TrayService>(); }

}  // namespace platform::detail
