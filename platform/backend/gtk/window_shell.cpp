// Windows: one GtkWindow each, holding an overlay with either a window-filling web view (a
// window that shows a page) or a layout of child web views at fixed positions, and the resize
// grips above them.

#include <cmath>

#include "core/app_state.hpp"
#include "gtk_backend.hpp"
#include "object_labels.hpp"
#include "own_origin.hpp"

namespace platform::gtk {

namespace {

int logical_pixels(double value) { return static_cast<int>(std::lround(std::max(0.0, value))); }

void apply_size_limits(GtkWindow* window, const WindowOptions& options) {
    GdkGeometry geometry{};
    int hints = 0;
    if (options.min_inner_size) {
        geometry.min_width = logical_pixels(options.min_inner_size->width);
        geometry.min_height = logical_pixels(options.min_inner_size->height);
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (options.max_inner_size) {
        geometry.max_width = logical_pixels(options.max_inner_size->width);
        geometry.max_height = logical_pixels(options.max_inner_size->height);
        hints |= GDK_HINT_MAX_SIZE;
    }
    if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

void make_transparent(GtkWidget* window) {
    GdkScreen* screen = gtk_widget_get_screen(window);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window, visual);
    gtk_widget_set_app_paintable(window, TRUE);
    gtk_style_context_add_class(gtk_widget_get_style_context(window), "quenda-transparent");
}

GtkBackend* backend_of(gpointer data) { return static_cast<GtkBackend*>(data); }

gboolean on_configure(GtkWidget* window, GdkEventConfigure* event, gpointer data) {
    backend_of(data)->on_window_configure(label_of(window), *event);
    return FALSE;
}

gboolean on_focus_in(GtkWidget* window, GdkEvent*, gpointer data) {
    backend_of(data)->on_window_focus(label_of(window), true);
    return FALSE;
}

gboolean on_focus_out(GtkWidget* window, GdkEvent*, gpointer data) {
    backend_of(data)->on_window_focus(label_of(window), false);
    return FALSE;
}

gboolean on_delete(GtkWidget* window, GdkEvent*, gpointer data) {
    backend_of(data)->on_window_delete(label_of(window));
    return FALSE;  // the window closes
}

void on_scale_factor(GObject* window, GParamSpec*, gpointer data) {
    backend_of(data)->on_window_scale_factor(label_of(window));
}

void on_destroy(GtkWidget* window, gpointer data) { backend_of(data)->on_window_destroyed(label_of(window)); }

}  // namespace

GtkBackend::WindowEntry* GtkBackend::find_window_entry(const std::string& label) const {
    auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second.get();
}

bool GtkBackend::window_exists(const std::string& label) const { return find_window_entry(label) != nullptr; }

Status GtkBackend::create_window(const WindowOptions& options) {
    auto entry = std::make_unique<WindowEntry>();
    entry->label = options.label;
    entry->resizable = options.resizable;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_label(window, options.label);
    GtkWindow* gtk_window = GTK_WINDOW(window);
    gtk_window_set_title(gtk_window, options.title.c_str());
    gtk_window_set_default_size(gtk_window, std::max(1, logical_pixels(options.inner_size.width)),
                                std::max(1, logical_pixels(options.inner_size.height)));
    apply_size_limits(gtk_window, options);
    gtk_window_set_resizable(gtk_window, options.resizable);
    gtk_window_set_deletable(gtk_window, options.closable);
    gtk_window_set_decorated(gtk_window, options.decorations);
    gtk_window_set_keep_above(gtk_window, options.always_on_top);
    gtk_window_set_keep_below(gtk_window, options.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(gtk_window, options.skip_taskbar);
    if (options.visible_on_all_workspaces) gtk_window_stick(gtk_window);
    if (options.transparent) make_transparent(window);
    if (options.position)
        gtk_window_move(gtk_window, static_cast<int>(std::lround(options.position->x)),
                        static_cast<int>(std::lround(options.position->y)));
    else if (options.center)
        gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);

    entry->window = window;
    entry->overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(window), entry->overlay);

    if (options.page) {
        ViewSpec spec;
        spec.label = options.label;
        spec.window_label = options.label;
        spec.role = PageRole::own;
        spec.uri = own_page_uri(*options.page);
        spec.user_agent = options.user_agent;
        spec.transparent = options.transparent;
        spec.zoom_hotkeys = options.zoom_hotkeys;
        spec.file_drops = options.file_drop;
        auto view = make_view(spec);
        if (!view) {
            gtk_widget_destroy(window);
            return make_error("the web view of window `" + options.label + "` cannot be created: " + view.error());
        }
        gtk_container_add(GTK_CONTAINER(entry->overlay), GTK_WIDGET(*view));
        entry->webviews.push_back(options.label);
    } else {
        entry->layout = gtk_layout_new(nullptr, nullptr);
        gtk_container_add(GTK_CONTAINER(entry->overlay), entry->layout);
    }
    entry->grips.attach(gtk_window, GTK_OVERLAY(entry->overlay));
    entry->grips.set_visible(!options.decorations && options.resizable);

    gtk_widget_add_events(window, GDK_STRUCTURE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), this);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), this);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window, "notify::scale-factor", G_CALLBACK(on_scale_factor), this);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);

    gtk_widget_show_all(entry->overlay);
    if (options.maximized) gtk_window_maximize(gtk_window);
    if (options.fullscreen) gtk_window_fullscreen(gtk_window);
    WindowEntry& made = *entry;
    windows_[options.label] = std::move(entry);
    // Nothing reaches the screen before the loop runs, so a window made before then is shown
    // when it starts: what the setup hook changes (the decorations above all) is then set on a
    // window that is not mapped yet. Turning the frame off on a mapped window costs GTK 0.1 to
    // 0.2 s on the loop's thread, and the main page's navigation waited for it.
    if (options.visible) {
        if (loop_started_) show_first_time(made, options.focused);
        else made.first_show_focused = options.focused;
    }
    return Status::success();
}

void GtkBackend::show_first_time(WindowEntry& entry, bool focused) {
    entry.first_show_focused.reset();
    GtkWindow* window = GTK_WINDOW(entry.window);
    if (focused) {
        gtk_window_present(window);
    } else {
        gtk_window_set_focus_on_map(window, FALSE);
        gtk_widget_show(entry.window);
    }
}

void GtkBackend::show_windows_made_before_the_loop() {
    for (auto& [label, entry] : windows_)
        if (auto focused = entry->first_show_focused) show_first_time(*entry, *focused);
}

Status GtkBackend::show_window(const std::string& label) {
    WindowEntry* entry = find_window_entry(label);
    entry->first_show_focused.reset();
    GtkWindow* window = GTK_WINDOW(entry->window);
    // Back where it was hidden, unless it was moved meanwhile (which the move already asks for).
    if (auto at = std::exchange(entry->hidden_at, std::nullopt); at && !gtk_widget_get_visible(GTK_WIDGET(window)))
        gtk_window_move(window, at->first, at->second);
    gtk_widget_show(GTK_WIDGET(window));
    gtk_window_deiconify(window);
    return Status::success();
}

Status GtkBackend::focus_window(const std::string& label) {
    WindowEntry* entry = find_window_entry(label);
    entry->first_show_focused.reset();
    gtk_window_present(GTK_WINDOW(entry->window));
    return Status::success();
}

Status GtkBackend::set_window_decorations(const std::string& label, bool decorations) {
    WindowEntry* entry = find_window_entry(label);
    gtk_window_set_decorated(GTK_WINDOW(entry->window), decorations);
    entry->grips.set_visible(!decorations && entry->resizable);
    return Status::success();
}

Status GtkBackend::set_window_title(const std::string& label, const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(find_window_entry(label)->window), title.c_str());
    return Status::success();
}

Status GtkBackend::set_window_position(const std::string& label, LogicalPosition position) {
    WindowEntry* entry = find_window_entry(label);
    entry->hidden_at.reset();
    gtk_window_move(GTK_WINDOW(entry->window), static_cast<int>(std::lround(position.x)),
                    static_cast<int>(std::lround(position.y)));
    return Status::success();
}

Result<double> GtkBackend::window_scale_factor(const std::string& label) {
    return static_cast<double>(gtk_widget_get_scale_factor(find_window_entry(label)->window));
}

void GtkBackend::on_window_configure(const std::string& label, const GdkEventConfigure& event) {
    WindowEntry* entry = find_window_entry(label);
    if (!entry) return;
    // GTK reports application pixels; the window events carry physical ones.
    const int scale = gtk_widget_get_scale_factor(entry->window);
    PhysicalSize size{static_cast<std::uint32_t>(std::max(0, event.width * scale)),
                      static_cast<std::uint32_t>(std::max(0, event.height * scale))};
    PhysicalPosition position{event.x * scale, event.y * scale};
    const bool resized = !entry->last_size || !(*entry->last_size == size);
    const bool moved = !entry->last_position || !(*entry->last_position == position);
    entry->last_size = size;
    entry->last_position = position;
    if (resized) deliver_to_watchers(label, WindowResized{size});
    if (moved && find_window_entry(label)) deliver_to_watchers(label, WindowMoved{position});
}

void GtkBackend::on_window_focus(const std::string& label, bool focused) {
    if (find_window_entry(label)) deliver_to_watchers(label, WindowFocusChanged{focused});
}

void GtkBackend::on_window_delete(const std::string& label) {
    if (find_window_entry(label)) deliver_to_watchers(label, WindowCloseRequested{});
}

void GtkBackend::on_window_scale_factor(const std::string& label) {
    WindowEntry* entry = find_window_entry(label);
    if (!entry) return;
    const int scale = gtk_widget_get_scale_factor(entry->window);
    PhysicalSize size{static_cast<std::uint32_t>(gtk_widget_get_allocated_width(entry->window) * scale),
                      static_cast<std::uint32_t>(gtk_widget_get_allocated_height(entry->window) * scale)};
    deliver_to_watchers(label, WindowScaleFactorChanged{static_cast<double>(scale), size});
}

void GtkBackend::on_window_destroyed(const std::string& label) {
    auto found = windows_.find(label);
    if (found == windows_.end()) return;
    for (const auto& webview : found->second->webviews) webviews_.erase(webview);
    windows_.erase(found);
    deliver_to_watchers(label, WindowDestroyed{});
    detail::forget_window(*app_, label);
    // Like any desktop program: when its last window has gone, the program ends.
    if (windows_.empty()) loop_.quit(0);
}

}  // namespace platform::gtk
