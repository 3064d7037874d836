#include "resize_grips.hpp"

namespace platform::gtk {

namespace {

constexpr int edge_thickness = 5;
constexpr int corner_size = 12;

struct GripSpec {
    GdkWindowEdge edge;
    GtkAlign halign;
    GtkAlign valign;
    int width;   // -1: stretches along the edge
    int height;
    const char* cursor;
};

constexpr GripSpec grip_specs[] = {
    // Edges first, corners after: later overlay children lie on top.
    {GDK_WINDOW_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, -1, edge_thickness, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, -1, edge_thickness, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, edge_thickness, -1, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, edge_thickness, -1, "e-resize"},
    {GDK_WINDOW_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, corner_size, corner_size, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, corner_size, corner_size, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, corner_size, corner_size, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, corner_size, corner_size, "se-resize"},
};

gboolean on_press(GtkWidget* grip, GdkEventButton* event, gpointer spec_pointer) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    const auto* spec = static_cast<const GripSpec*>(spec_pointer);
    GtkWidget* toplevel = gtk_widget_get_toplevel(grip);
    if (!GTK_IS_WINDOW(toplevel) || !gtk_window_get_resizable(GTK_WINDOW(toplevel))) return FALSE;
    gtk_window_begin_resize_drag(GTK_WINDOW(toplevel), spec->edge, static_cast<gint>(event->button),
                                 static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

void on_realize(GtkWidget* grip, gpointer spec_pointer) {
    const auto* spec = static_cast<const GripSpec*>(spec_pointer);
    GdkWindow* window = gtk_widget_get_window(grip);
    if (!window) return;
    GdkCursor* cursor = gdk_cursor_new_from_name(gtk_widget_get_display(grip), spec->cursor);
    gdk_window_set_cursor(window, cursor);
    if (cursor) g_object_unref(cursor);
}

}  // namespace

void ResizeGrips::attach(GtkWindow* window, GtkOverlay* overlay) {
    for (const auto& spec : grip_specs) {
        GtkWidget* grip = gtk_event_box_new();
        // An input-only area: it catches the pointer but paints nothing over the page.
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(grip), FALSE);
        gtk_event_box_set_above_child(GTK_EVENT_BOX(grip), TRUE);
        gtk_widget_set_halign(grip, spec.halign);
        gtk_widget_set_valign(grip, spec.valign);
        gtk_widget_set_size_request(grip, spec.width, spec.height);
        gtk_widget_add_events(grip, GDK_BUTTON_PRESS_MASK);
        g_signal_connect(grip, "button-press-event", G_CALLBACK(on_press), const_cast<GripSpec*>(&spec));
        g_signal_connect(grip, "realize", G_CALLBACK(on_realize), const_cast<GripSpec*>(&spec));
        gtk_overlay_add_overlay(overlay, grip);
        gtk_widget_set_no_show_all(grip, TRUE);
        grips_.push_back(grip);
    }
}

void ResizeGrips::set_visible(bool visible) {
    for (GtkWidget* grip : grips_) gtk_widget_set_visible(grip, visible);
}

}  // namespace platform::gtk
