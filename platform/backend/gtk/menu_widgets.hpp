#pragma once
// GTK menus drawn from the core's menu pictures. Each item reports its activation with its key;
// submenus open and separators only separate.

#include <gtk/gtk.h>

#include <functional>

#include "core/tray_menus.hpp"

namespace platform::gtk {

using PickSink = std::function<void(MenuItemKey)>;

// A new GtkMenu (a floating reference) with every entry of the picture, shown.
GtkWidget* build_menu(const MenuModel& menu, const PickSink& sink);

// A pixbuf of the image (a new reference).
GdkPixbuf* pixbuf_of(const RgbaImage& image);

}  // namespace platform::gtk
