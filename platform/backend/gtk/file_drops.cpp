// GTK delivers a drop in two steps that can come in either order: the data that the target asked
// for ("drag-data-received"; WebKit asks for the "text/uri-list" as soon as the drag enters the
// view, so it usually arrives while the pointer still hovers) and the drop itself ("drag-drop").
// Hovering admits nothing: the URIs are kept until the drop of the same drag, and whichever of
// the two comes last acts. WebKit handles both signals in handlers connected after ours, so our
// handlers run first and let the emission go on.

#include "file_drops.hpp"

#include <system_error>

#include "gobject_ptr.hpp"

namespace platform::gtk {

namespace {

constexpr const char* watch_key = "quenda-file-drops";

struct DropWatch {
    std::function<void(const FileDrop&)> on_drop;
    GObjectPtr<GdkDragContext> drag;  // the drag that the state below belongs to
    std::vector<std::string> uris;
    bool has_uris = false;
    bool dropped = false;
    PhysicalPosition position;
};

// A drag begun by a widget of this program: a page dragging a link, an image or data it set
// itself. Whatever file URIs such a drag carries were made up by a page, not picked by the user.
bool drag_from_this_program(GdkDragContext* drag) { return gtk_drag_get_source_widget(drag) != nullptr; }

void follow(DropWatch& watch, GdkDragContext* drag) {
    if (watch.drag.get() == drag) return;
    watch.drag = GObjectPtr<GdkDragContext>::share(drag);
    watch.uris.clear();
    watch.has_uris = false;
    watch.dropped = false;
}

void finish_if_complete(DropWatch& watch) {
    if (!watch.has_uris || !watch.dropped) return;
    FileDrop drop{local_paths_of_uris(watch.uris), watch.position};
    // A drag acts once; its context is let go.
    watch.drag = {};
    watch.uris.clear();
    watch.has_uris = watch.dropped = false;
    if (!drop.paths.empty()) watch.on_drop(drop);
}

// The drop point in the physical pixels of the window's inner area.
PhysicalPosition window_position(GtkWidget* view, int x, int y) {
    GtkWidget* window = gtk_widget_get_toplevel(view);
    int window_x = x, window_y = y;
    if (window && window != view) gtk_widget_translate_coordinates(view, window, x, y, &window_x, &window_y);
    const int scale = gtk_widget_get_scale_factor(view);
    return PhysicalPosition{window_x * scale, window_y * scale};
}

void on_data_received(GtkWidget*, GdkDragContext* drag, gint, gint, GtkSelectionData* data, guint, guint,
                      gpointer user_data) {
    auto& watch = *static_cast<DropWatch*>(user_data);
    if (!data || gtk_selection_data_get_target(data) != gdk_atom_intern_static_string("text/uri-list")) return;
    if (drag_from_this_program(drag)) return;
    follow(watch, drag);
    watch.uris.clear();
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = uris; *uri; ++uri) watch.uris.emplace_back(*uri);
        g_strfreev(uris);
    }
    watch.has_uris = true;
    finish_if_complete(watch);
}

gboolean on_drop(GtkWidget* view, GdkDragContext* drag, gint x, gint y, guint, gpointer user_data) {
    auto& watch = *static_cast<DropWatch*>(user_data);
    if (!drag_from_this_program(drag)) {
        follow(watch, drag);
        watch.dropped = true;
        watch.position = window_position(view, x, y);
        finish_if_complete(watch);
    }
    return FALSE;  // not handled here: WebKit performs the drop for the page
}

bool same_host(const char* host) {
    if (!host || !*host) return true;
    if (g_ascii_strcasecmp(host, "localhost") == 0) return true;
    return g_ascii_strcasecmp(host, g_get_host_name()) == 0;
}

}  // namespace

void watch_file_drops(WebKitWebView* view, std::function<void(const FileDrop&)> on_drop_handler) {
    auto* watch = new DropWatch;
    watch->on_drop = std::move(on_drop_handler);
    // Object data goes at finalisation, after the view's signal handlers are gone.
    g_object_set_data_full(G_OBJECT(view), watch_key, watch, [](gpointer data) { delete static_cast<DropWatch*>(data); });
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), watch);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), watch);
}

std::vector<std::filesystem::path> local_paths_of_uris(const std::vector<std::string>& uris) {
    std::vector<std::filesystem::path> paths;
    for (const auto& uri : uris) {
        gchar* host = nullptr;
        gchar* filename = g_filename_from_uri(uri.c_str(), &host, nullptr);  // null for other schemes
        if (filename && same_host(host)) paths.emplace_back(filename);
        g_free(filename);
        g_free(host);
    }
    return paths;
}

void admit_dropped_paths(FileScope& scope, const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) continue;
        // A refused addition (a path the scope cannot normalise) leaves the scope as it was; the
        // page learns of it when the path is refused.
        if (std::filesystem::is_directory(status))
            (void)scope.allow_directory(path, true);
        else
            (void)scope.allow_file(path);
    }
}

}  // namespace platform::gtk
