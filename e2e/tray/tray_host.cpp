// A small program on the desktop backend for the tray tests: window "main" shows a plain own
// page (the driver builds trays and menus from it through the page library), under the
// program's own grants, with the files shipped beside the program as its resources. Test
// commands stand in for the user at the panel: they look at the GTK menus of the trays and
// popups and activate their items, as a click on the exported menu does.
//   tray_items {tray} | {popup: true}  -> [{text, sensitive, checked?, items?}]
//   tray_pick {tray, text} | {popup: true, text} -> null (refused for a greyed-out item)
//   tray_icon {tray} -> the icon file the panel is given ("" for the generic icon)
//   about_box {} -> null, or {name, version, logo: [width, height], shown}
//   popup_shown {} -> whether a popped-up menu is on the screen

#include <gtk/gtk.h>

#include <cstdio>

#include "config/app_config.hpp"
#include "control_plugin.hpp"
#include "core/app_state.hpp"
#include "gtk_tray_menus.hpp"
#include "memory_asset_table.hpp"
#include "platform/app_builder.hpp"

namespace {

using platform::Json;

const char* entry_page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Tray test</title></head>
<body style="font: 20px sans-serif">tray test page</body></html>
)";

platform::gtk::GtkTrayMenus* desktop_trays(const platform::AppHandle& app) {
    return dynamic_cast<platform::gtk::GtkTrayMenus*>(app.state().backend->tray_menus());
}

std::string label_of(GtkWidget* item) {
    const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    return label ? label : "";
}

Json describe(GtkMenu* menu) {
    Json items = Json::array();
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* at = children; at; at = at->next) {
        GtkWidget* item = GTK_WIDGET(at->data);
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
            items.push_back({{"separator", true}});
            continue;
        }
        Json entry{{"text", label_of(item)}, {"sensitive", gtk_widget_get_sensitive(item) == TRUE}};
        if (GTK_IS_CHECK_MENU_ITEM(item)) entry["checked"] = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) == TRUE;
        if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item))) entry["items"] = describe(GTK_MENU(submenu));
        items.push_back(std::move(entry));
    }
    g_list_free(children);
    return items;
}

GtkWidget* find_item(GtkMenu* menu, const std::string& text) {
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* at = children; at && !found; at = at->next) {
        GtkWidget* item = GTK_WIDGET(at->data);
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) continue;
        if (label_of(item) == text) found = item;
        else if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item))) found = find_item(GTK_MENU(submenu), text);
    }
    g_list_free(children);
    return found;
}

GtkMenu* menu_named(platform::gtk::GtkTrayMenus& trays, const Json& args) {
    if (args.value("popup", false)) return trays.popup();
    return trays.tray_menu(args.value("tray", std::string()));
}

bool handle(platform::Call& call) {
    const auto* pointer = std::get_if<Json>(&call.payload());
    const Json args = pointer && pointer->is_object() ? *pointer : Json::object();
    const std::string& command = call.command();
    if (command != "tray_items" && command != "tray_pick" && command != "tray_icon" && command != "about_box" &&
        command != "popup_shown")
        return false;
    auto* trays = desktop_trays(call.app());
    if (!trays) {
        platform::reject_call(std::move(call), "the backend has no trays");
        return true;
    }
    if (command == "about_box") {
        GtkWidget* box = trays->about_box();
        if (!box) return platform::resolve_call(std::move(call), nullptr), true;
        GdkPixbuf* logo = gtk_about_dialog_get_logo(GTK_ABOUT_DIALOG(box));
        platform::resolve_call(std::move(call),
                               Json{{"name", gtk_about_dialog_get_program_name(GTK_ABOUT_DIALOG(box))},
                                    {"version", gtk_about_dialog_get_version(GTK_ABOUT_DIALOG(box))},
                                    {"logo", logo ? Json{gdk_pixbuf_get_width(logo), gdk_pixbuf_get_height(logo)} : Json(nullptr)},
                                    {"shown", gtk_widget_get_mapped(box) == TRUE}});
        return true;
    }
    if (command == "popup_shown") {
        GtkMenu* popup = trays->popup();
        platform::resolve_call(std::move(call), popup && gtk_widget_get_mapped(gtk_widget_get_toplevel(GTK_WIDGET(popup))) == TRUE);
        return true;
    }
    if (command == "tray_icon") {
        platform::resolve_call(std::move(call), trays->tray_icon_file(args.value("tray", std::string())).string());
        return true;
    }
    GtkMenu* menu = menu_named(*trays, args);
    if (!menu) {
        platform::reject_call(std::move(call), "no such menu on the desktop: " + args.dump());
        return true;
    }
    if (command == "tray_items") {
        platform::resolve_call(std::move(call), describe(menu));
        return true;
    }
    GtkWidget* item = find_item(menu, args.value("text", std::string()));
    if (!item) platform::reject_call(std::move(call), "no item " + args.value("text", std::string()) + " in the menu");
    else if (!gtk_widget_is_sensitive(item)) platform::reject_call(std::move(call), "the item is greyed out");
    else {
        gtk_menu_item_activate(GTK_MENU_ITEM(item));
        platform::resolve_call(std::move(call), nullptr);
    }
    return true;
}

platform::AppContext tray_context() {
    platform::AppContext context;
    context.config.product_name = "Quenda";
    context.config.version = "1.4.8";
    context.config.identifier = "app.quenda.traytest.app";
    context.config.package.package_name = "quenda-tray-test";
    platform::WindowOptions main;
    main.label = "main";
    main.title = "Quenda Tray Test";
    main.inner_size = {480, 360};
    main.page = "index.html";
    context.config.windows.push_back(main);
    context.assets = std::make_shared<e2e::MemoryAssetTable>(std::map<std::string, std::string>{{"/index.html", entry_page}});
    context.grants = e2e::with_control_grant(quenda::grant_table());
    return context;
}

}  // namespace

int main() {
    platform::AppBuilder builder;
    builder.set_resource_directory(QUENDA_RUNTIME_DIR);
    platform::register_plugin(builder, e2e::control_plugin());
    builder.set_command_handler(handle);
    auto result = platform::run_event_loop(std::move(builder), tray_context());
    if (!result) {
        std::fprintf(stderr, "tray host: %s\n", result.error().c_str());
        return 101;
    }
    return *result;
}
