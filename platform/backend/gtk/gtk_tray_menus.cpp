/*
 * Keeps one Ayatana indicator per tray id in trays_, each owning a sunk GtkMenu and, unless it
 * shows the generic icon, a PNG it wrote into icon_folder(). show_tray compares the requested
 * TrayState with the one last shown and touches only the icon, title, tooltip or menu that differ,
 * storing the new state only on success. Replaced tray menus and closed popups are destroyed from
 * an idle callback, so signal handlers still running on them can finish. popup_menu finds a shown
 * window by its "quenda-label" data and opens a menu there with a made-up click, while show_about
 * reuses one About box for as long as it stays open.
 */
#include "gtk_tray_menus.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <cctype>

#include "gtk_backend.hpp"
#include "menu_widgets.hpp"

namespace platform::gtk {

namespace {

// Shown for a tray that has no icon of its own.
constexpr const char* generic_icon = "application-x-executable";
// The About box shows the icon at most this large.
constexpr int about_icon_size = 128;

// Replaces every byte that isalnum rejects with '_', one for one, so "my app/1" becomes
// "my_app_1"; this makes names usable as indicator ids and file names.
std::string clean_name(const std::string& text) {
    std::string clean;
    for (unsigned char c : text) clean += std::isalnum(c) ? static_cast<char>(c) : '_';
    return clean;
}

// Returns the first toplevel whose "quenda-label" data equals label, or null; only the list is
// freed, since its entries hold no references of their own.
GtkWindow* window_with_label(const std::string& label) {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* at = windows; at && !found; at = at->next) {
        const char* own = static_cast<const char*>(g_object_get_data(G_OBJECT(at->data), "quenda-label"));
        if (own && label == own) found = GTK_WINDOW(at->data);
    }
    g_list_free(windows);
    return found;
}

// Idle callback: destroys the widget, then drops the sunk reference its owner handed over;
// G_SOURCE_REMOVE makes it run once.
gboolean destroy_later(gpointer widget) {
    gtk_widget_destroy(GTK_WIDGET(widget));
    g_object_unref(widget);
    return G_SOURCE_REMOVE;
}

}  // namespace

TrayMenus* GtkBackend::tray_menus() {
    if (!tray_menus_) tray_menus_ = std::make_shared<GtkTrayMenus>();
    return tray_menus_.get();
}

GtkTrayMenus::~GtkTrayMenus() {
    for (auto& [id, tray] : trays_) take_down(tray);
    trays_.clear();
    close_popup();
    if (about_) gtk_widget_destroy(about_);
}

// A new tray's indicator id joins the program name (or "quenda" when none is set) and the tray id,
// so prgname "notes" with id "main" gives "notes-main".
Status GtkTrayMenus::show_tray(const TrayState& state) {
    auto found = trays_.find(state.id);
    const bool is_new = found == trays_.end();
    if (is_new) {
        Tray tray;
        const char* program = g_get_prgname();
        const std::string indicator_id = clean_name(std::string(program ? program : "quenda") + "-" + state.id);
        tray.indicator = app_indicator_new(indicator_id.c_str(), generic_icon, APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
        if (!tray.indicator) return make_error("cannot make a tray icon");
        found = trays_.emplace(state.id, std::move(tray)).first;
    }
    Tray& tray = found->second;
    // The icon is redrawn on a tooltip change too, because draw_icon passes the tooltip as the
    // icon's description.
    if (is_new || state.icon != tray.shown.icon || state.tooltip != tray.shown.tooltip) {
        if (auto drawn = draw_icon(tray, state); !drawn) {
            // A new tray whose icon cannot be drawn is removed again, so trays_ never keeps a tray
            // that was never fully shown.
            if (is_new) {
                take_down(tray);
                trays_.erase(found);
            }
            return drawn;
        }
    }
    if (is_new || state.tooltip != tray.shown.tooltip)
        app_indicator_set_title(tray.indicator, state.tooltip ? state.tooltip->c_str() : "");
    if (is_new || state.title != tray.shown.title)
        app_indicator_set_label(tray.indicator, state.title ? state.title->c_str() : "", "");
    if (is_new || state.menu != tray.shown.menu) draw_menu(tray, state);
    // Visibility is set on every call rather than compared with the shown state.
    app_indicator_set_status(tray.indicator, state.visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
    // Recorded only on success: after a failed icon draw the old state stays, so the next call
    // with the same state tries again.
    tray.shown = state;
    return Status::success();
}

// On failure tray.icon_file is left unchanged and no file is removed, so the indicator keeps its
// last icon.
Status GtkTrayMenus::draw_icon(Tray& tray, const TrayState& state) {
    // The tooltip doubles as the icon's description, which screen readers speak.
    const char* description = state.tooltip ? state.tooltip->c_str() : "";
    std::filesystem::path old_file = tray.icon_file;
    if (!state.icon) {
        app_indicator_set_icon_full(tray.indicator, generic_icon, description);
        tray.icon_file.clear();
    } else if (state.icon == tray.shown.icon && !tray.icon_file.empty()) {
        app_indicator_set_icon_full(tray.indicator, tray.icon_file.stem().c_str(), description);
        return Status::success();
    } else {
        if (icon_folder().empty()) return make_error("cannot write the tray icon: the application has no cache directory");
        if (g_mkdir_with_parents(icon_folder().c_str(), 0700) != 0)
            return make_error("cannot write the tray icon: cannot make " + icon_folder().string());
        // A new name for every picture: panels keep icons by name.
        const auto file = icon_folder() / (clean_name(state.id) + "-" + std::to_string(++icon_files_) + ".png");
        GdkPixbuf* pixbuf = pixbuf_of(*state.icon);
        GError* error = nullptr;
        const bool saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
        g_object_unref(pixbuf);
        if (!saved) {
            std::string why = error ? error->message : "unknown failure";
            if (error) g_error_free(error);
            return make_error("cannot write the tray icon " + file.string() + ": " + why);
        }
        app_indicator_set_icon_theme_path(tray.indicator, icon_folder().c_str());
        app_indicator_set_icon_full(tray.indicator, file.stem().c_str(), description);
        tray.icon_file = file;
    }
    // The previous picture is deleted only after the indicator has switched to the new name.
    if (!old_file.empty() && old_file != tray.icon_file) {
        std::error_code ignored;
        std::filesystem::remove(old_file, ignored);
    }
    return Status::success();
}

void GtkTrayMenus::draw_menu(Tray& tray, const TrayState& state) {
    // Panels show an indicator only with a menu: a tray without one gets an empty menu.
    GtkWidget* menu = build_menu(state.menu.value_or(MenuModel{}), [this](MenuItemKey key) { picked(key); });
    // Sinking gives the tray its own reference, which destroy_later or take_down later drops.
    g_object_ref_sink(menu);
    app_indicator_set_menu(tray.indicator, GTK_MENU(menu));
    // The old menu goes once its signal handlers (perhaps the very pick that led here) are done.
    if (tray.menu) g_idle_add(destroy_later, tray.menu);
    tray.menu = menu;
}

// The indicator is made passive before its reference is dropped; the menu is destroyed at once
// here, not from an idle callback.
void GtkTrayMenus::take_down(Tray& tray) {
    if (tray.indicator) {
        app_indicator_set_status(tray.indicator, APP_INDICATOR_STATUS_PASSIVE);
        g_object_unref(tray.indicator);
        tray.indicator = nullptr;
    }
    if (tray.menu) {
        gtk_widget_destroy(tray.menu);
        g_object_unref(tray.menu);
        tray.menu = nullptr;
    }
    if (!tray.icon_file.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tray.icon_file, ignored);
    }
}

void GtkTrayMenus::remove_tray(const std::string& id) {
    auto found = trays_.find(id);
    if (found == trays_.end()) return;
    take_down(found->second);
    trays_.erase(found);
}

void GtkTrayMenus::close_popup() {
    if (!popup_) return;
    // popup_ is cleared before scheduling destruction, so a second call does nothing.
    GtkWidget* menu = std::exchange(popup_, nullptr);
    gtk_menu_popdown(GTK_MENU(menu));
    g_idle_add(destroy_later, menu);
}

// The event holds its own reference on surface, which gdk_event_free releases; x and y are the
// pointer's position relative to surface.
GdkEvent* pointer_click_over(GdkWindow* surface, guint button) {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
    GdkEvent* click = gdk_event_new(GDK_BUTTON_PRESS);
    click->button.window = GDK_WINDOW(g_object_ref(surface));
    click->button.time = GDK_CURRENT_TIME;
    click->button.button = button;
    gdk_event_set_device(click, pointer);
    gdk_window_get_device_position_double(surface, pointer, &click->button.x, &click->button.y, nullptr);
    return click;
}

Status GtkTrayMenus::popup_menu(const MenuModel& menu, const std::string& window_label,
                                std::optional<LogicalPosition> at) {
    GtkWindow* window = window_with_label(window_label);
    GdkWindow* surface = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (!surface || !gtk_widget_get_visible(GTK_WIDGET(window)))
        return make_error("cannot pop up a menu over window " + window_label + ": it is not shown");
    close_popup();
    popup_ = build_menu(menu, [this](MenuItemKey key) { picked(key); });
    g_object_ref_sink(popup_);
    gtk_menu_attach_to_widget(GTK_MENU(popup_), GTK_WIDGET(window), nullptr);
    GdkEvent* trigger = pointer_click_over(surface, GDK_BUTTON_SECONDARY);
    if (at) {
        GdkRectangle point{static_cast<int>(at->x), static_cast<int>(at->y), 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(popup_), surface, &point, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    } else {
        gtk_menu_popup_at_pointer(GTK_MENU(popup_), trigger);
    }
    gdk_event_free(trigger);
    return Status::success();
}

// Any response destroys the box, and its destroy handler clears about_, so the next call makes a
// fresh one. A logo wider or taller than 128 is scaled to exactly 128 x 128, so 300 x 150 becomes
// 128 x 128.
void GtkTrayMenus::show_about(const AboutInfo& about) {
    if (!about_) {
        about_ = gtk_about_dialog_new();
        g_signal_connect(about_, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
        g_signal_connect(about_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                             static_cast<GtkTrayMenus*>(self)->about_ = nullptr;
                         }),
                         this);
    }
    GtkAboutDialog* box = GTK_ABOUT_DIALOG(about_);
    gtk_about_dialog_set_program_name(box, about.name.c_str());
    gtk_about_dialog_set_version(box, about.version.c_str());
    if (about.icon) {
        GdkPixbuf* pixbuf = pixbuf_of(*about.icon);
        if (about.icon->width > about_icon_size || about.icon->height > about_icon_size) {
            GdkPixbuf* smaller = gdk_pixbuf_scale_simple(pixbuf, about_icon_size, about_icon_size, GDK_INTERP_BILINEAR);
            g_object_unref(pixbuf);
            pixbuf = smaller;
        }
        gtk_about_dialog_set_logo(box, pixbuf);
        g_object_unref(pixbuf);
    } else {
        gtk_about_dialog_set_logo_icon_name(box, generic_icon);
    }
    gtk_window_present(GTK_WINDOW(about_));
}

// Null for an unknown id or a tray that has no menu yet.
GtkMenu* GtkTrayMenus::tray_menu(const std::string& id) const {
    auto found = trays_.find(id);
    return found == trays_.end() || !found->second.menu ? nullptr : GTK_MENU(found->second.menu);
}

// Empty for an unknown id or a tray showing the generic icon.
std::filesystem::path GtkTrayMenus::tray_icon_file(const std::string& id) const {
    auto found = trays_.find(id);
    return found == trays_.end() ? std::filesystem::path() : found->second.icon_file;
}

}  // namespace platform::gtk
