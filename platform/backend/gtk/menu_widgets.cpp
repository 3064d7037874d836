#include "menu_widgets.hpp"

#include <cctype>
#include <string>

#include "platform/global_shortcut.hpp"

namespace platform::gtk {

namespace {

// Icons in menus are drawn at the size of a menu's text.
constexpr int menu_icon_size = 16;

struct PickTarget {
    PickSink sink;
    MenuItemKey key;
};

void on_activate(GtkMenuItem*, gpointer data) {
    const auto* target = static_cast<const PickTarget*>(data);
    target->sink(target->key);
}

void delete_target(gpointer data, GClosure*) { delete static_cast<PickTarget*>(data); }

// The GDK key of a key code name ("KeyQ", "Digit1", "F5", "Space", ...).
guint keyval_of(const std::string& key) {
    if (key.size() == 4 && key.rfind("Key", 0) == 0) return gdk_unicode_to_keyval(std::tolower(key[3]));
    if (key.size() == 6 && key.rfind("Digit", 0) == 0) return gdk_unicode_to_keyval(key[5]);
    if (key == "Space") return GDK_KEY_space;
    if (key == "Enter") return GDK_KEY_Return;
    if (key == "Escape") return GDK_KEY_Escape;
    if (key == "Backspace") return GDK_KEY_BackSpace;
    if (key == "ArrowUp") return GDK_KEY_Up;
    if (key == "ArrowDown") return GDK_KEY_Down;
    if (key == "ArrowLeft") return GDK_KEY_Left;
    if (key == "ArrowRight") return GDK_KEY_Right;
    const guint named = gdk_keyval_from_name(key.c_str());  // F1 ... F24, Tab, Delete, Home, ...
    return named == GDK_KEY_VoidSymbol ? 0 : named;
}

// Shows the accelerator beside the text; a menu of the tray has no window to take keys from,
// so it is a hint, as in every tray menu.
void show_accelerator(GtkWidget* item, const std::string& text) {
    auto shortcut = parse_shortcut(text);
    if (!shortcut) return;
    const guint key = keyval_of(shortcut->key);
    if (!key) return;
    int modifiers = 0;
    if (shortcut->has(modifier_alt)) modifiers |= GDK_MOD1_MASK;
    if (shortcut->has(modifier_control)) modifiers |= GDK_CONTROL_MASK;
    if (shortcut->has(modifier_shift)) modifiers |= GDK_SHIFT_MASK;
    if (shortcut->has(modifier_super)) modifiers |= GDK_SUPER_MASK;
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    if (label && GTK_IS_ACCEL_LABEL(label))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, static_cast<GdkModifierType>(modifiers));
}

GtkWidget* icon_item(const MenuEntry& entry) {
    // The image menu item is what the panels' menu exporter (dbusmenu) reads icons from.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* item = gtk_image_menu_item_new_with_label(entry.text.c_str());
    if (entry.icon) {
        GdkPixbuf* full = pixbuf_of(*entry.icon);
        GdkPixbuf* small = gdk_pixbuf_scale_simple(full, menu_icon_size, menu_icon_size, GDK_INTERP_BILINEAR);
        gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(item), gtk_image_new_from_pixbuf(small));
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(item), TRUE);
        g_object_unref(small);
        g_object_unref(full);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    return item;
}

GtkWidget* item_of(const MenuEntry& entry, const PickSink& sink) {
    GtkWidget* item = nullptr;
    switch (entry.kind) {
        case MenuEntryKind::separator: return gtk_separator_menu_item_new();
        case MenuEntryKind::check:
            item = gtk_check_menu_item_new_with_label(entry.text.c_str());
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
            break;
        case MenuEntryKind::icon: item = icon_item(entry); break;
        case MenuEntryKind::submenu:
            item = gtk_menu_item_new_with_label(entry.text.c_str());
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build_menu(MenuModel{entry.items}, sink));
            gtk_widget_set_sensitive(item, entry.enabled);
            return item;
        case MenuEntryKind::normal:
        case MenuEntryKind::about:
        case MenuEntryKind::quit: item = gtk_menu_item_new_with_label(entry.text.c_str()); break;
    }
    gtk_widget_set_sensitive(item, entry.enabled);
    if (entry.accelerator) show_accelerator(item, *entry.accelerator);
    // Connected after the check state is set, so that drawing reports nothing.
    g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), new PickTarget{sink, entry.key}, delete_target,
                          GConnectFlags(0));
    return item;
}

}  // namespace

GtkWidget* build_menu(const MenuModel& menu, const PickSink& sink) {
    GtkWidget* widget = gtk_menu_new();
    for (const auto& entry : menu.items) gtk_menu_shell_append(GTK_MENU_SHELL(widget), item_of(entry, sink));
    gtk_widget_show_all(widget);
    return widget;
}

GdkPixbuf* pixbuf_of(const RgbaImage& image) {
    // A copy: the pixbuf may outlive the picture it was drawn from.
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                  static_cast<int>(image.height), static_cast<int>(image.width * 4));
    g_bytes_unref(bytes);
    return pixbuf;
}

}  // namespace platform::gtk
