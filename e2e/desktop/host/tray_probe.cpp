// Test commands that stand in for the user at the panel: they look at the GTK menus of the trays
// and popups and activate their items, as a click on the exported menu does.
//   tray_items {tray} | {popup: true}  -> [{text, sensitive, checked?, items?}]
//   tray_pick {tray, text} | {popup: true, text} -> null (refused for a greyed-out item)
//   tray_popup {tray} -> null: the tray's menu shown at the pointer, as a click on the icon does
//   tray_icon {tray} -> the icon file the panel is given ("" for the generic icon)
//   about_box {} -> null, or {name, version, logo: [width, height], shown}
//   popup_shown {} -> whether a popped-up menu is on the screen

#include "tray_probe.hpp"

#include <gtk/gtk.h>

#include "core/app_state.hpp"
#include "gtk_tray_menus.hpp"
#include "platform/app_builder.hpp"

namespace e2e {

namespace {

using platform::Json;

const char* const operations[] = {"tray_items", "tray_pick", "tray_popup", "tray_icon", "about_box", "popup_shown"};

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

}  // namespace

bool answer_tray_probe(const std::string& command, platform::Call& call) {
    const auto* pointer = std::get_if<Json>(&call.payload());
    const Json args = pointer && pointer->is_object() ? *pointer : Json::object();
    if (command != "tray_items" && command != "tray_pick" && command != "tray_icon" && command != "about_box" &&
        command != "popup_shown" && command != "tray_popup")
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
    if (command == "tray_popup") {
        // As a click on the panel's icon shows it: at the pointer, over everything.
        GdkEvent* click = platform::gtk::pointer_click_over(gdk_get_default_root_window(), GDK_BUTTON_PRIMARY);
        gtk_menu_popup_at_pointer(menu, click);
        gdk_event_free(click);
        platform::resolve_call(std::move(call), nullptr);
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

class TrayProbePlugin : public platform::Plugin {
public:
    std::string name() const override { return "e2e-tray"; }
    bool handle_call(const std::string& operation, platform::Call& call) override {
        return answer_tray_probe(operation, call);
    }
};

platform::PluginPtr tray_probe_plugin() { return std::make_shared<TrayProbePlugin>(); }

std::vector<std::string> tray_probe_operations() {
    std::vector<std::string> names;
    for (const char* operation : operations) names.push_back(std::string("e2e-tray:") + operation);
    return names;
}

}  // namespace e2e
