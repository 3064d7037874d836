#include "window_controls.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform::gtk {

namespace {

std::int32_t scaled(int value, int scale) { return static_cast<std::int32_t>(value) * scale; }

PhysicalSize scaled_size(int width, int height, int scale) {
    return PhysicalSize{static_cast<std::uint32_t>(std::max(0, width) * scale),
                        static_cast<std::uint32_t>(std::max(0, height) * scale)};
}

MonitorInfo describe(GdkMonitor* monitor, int index) {
    MonitorInfo info;
    const char* manufacturer = gdk_monitor_get_manufacturer(monitor);
    const char* model = gdk_monitor_get_model(monitor);
    if (manufacturer && *manufacturer) info.name = manufacturer;
    if (model && *model) info.name += (info.name.empty() ? "" : " ") + std::string(model);
    if (info.name.empty()) info.name = "Monitor " + std::to_string(index + 1);
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    info.position = {scaled(geometry.x, scale), scaled(geometry.y, scale)};
    info.size = scaled_size(geometry.width, geometry.height, scale);
    info.scale_factor = scale;
    info.primary = gdk_monitor_is_primary(monitor);
    return info;
}

int index_of(GdkDisplay* display, GdkMonitor* monitor) {
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i)
        if (gdk_display_get_monitor(display, i) == monitor) return i;
    return 0;
}

bool names_dark_theme(const char* name) {
    if (!name) return false;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("dark") != std::string::npos;
}

}  // namespace

WindowControls* GtkBackend::window_controls() {
    if (!window_controls_) window_controls_ = std::make_shared<GtkWindowControls>(*this);
    return window_controls_.get();
}

GtkWindowControls::GtkWindowControls(GtkBackend& backend) : backend_(backend) {}

GtkWindow* GtkWindowControls::window_of(const std::string& label) const {
    return GTK_WINDOW(backend_.find_window_entry(label)->window);
}

std::vector<std::string> GtkWindowControls::window_labels() {
    std::vector<std::string> labels;
    for (const auto& [label, entry] : backend_.windows_) labels.push_back(label);
    return labels;
}

std::vector<WebviewPlacement> GtkWindowControls::webviews() {
    std::vector<WebviewPlacement> placements;
    for (const auto& [window_label, window] : backend_.windows_) {
        const int scale = gtk_widget_get_scale_factor(window->window);
        for (const auto& label : window->webviews) {
            auto* webview = backend_.find_webview_entry(label);
            if (!webview) continue;
            WebviewPlacement placement;
            placement.label = label;
            placement.window_label = window_label;
            GtkWidget* widget = GTK_WIDGET(webview->view);
            if (!window->layout) {
                // A window-filling web view is as large as the window's client area.
                int width = 0, height = 0;
                gtk_window_get_size(GTK_WINDOW(window->window), &width, &height);
                placement.size = scaled_size(width, height, scale);
            } else {
                int x = 0, y = 0;
                gtk_container_child_get(GTK_CONTAINER(window->layout), widget, "x", &x, "y", &y, nullptr);
                placement.position = {scaled(x, scale), scaled(y, scale)};
                // A web view with nothing to show is hidden (page_view.cpp): it has no size.
                if (gtk_widget_get_visible(widget)) {
                    int width = 0, height = 0;
                    gtk_widget_get_size_request(widget, &width, &height);
                    placement.size = scaled_size(width, height, scale);
                }
            }
            placements.push_back(std::move(placement));
        }
    }
    return placements;
}

WindowState GtkWindowControls::window_state(const std::string& label) {
    GtkWindow* window = window_of(label);
    GtkWidget* widget = GTK_WIDGET(window);
    GdkWindow* surface = gtk_widget_get_window(widget);  // none before the window is first shown
    const GdkWindowState flags = surface ? gdk_window_get_state(surface) : GdkWindowState(0);
    const int scale = gtk_widget_get_scale_factor(widget);

    WindowState state;
    const char* title = gtk_window_get_title(window);
    state.title = title ? title : "";
    state.visible = gtk_widget_get_visible(widget);
    state.focused = gtk_window_is_active(window);
    state.maximized = gtk_window_is_maximized(window);
    state.minimized = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
    state.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    state.decorated = gtk_window_get_decorated(window);
    state.resizable = gtk_window_get_resizable(window);
    state.closable = gtk_window_get_deletable(window);
    // GTK keeps no switch of its own for these: a window can always be minimized, and the
    // window managers offer maximizing for windows that can be resized.
    state.minimizable = true;
    state.maximizable = state.resizable;
    state.enabled = gtk_widget_get_sensitive(widget);
    auto asked = on_top_asked_.find(label);
    state.always_on_top = asked != on_top_asked_.end() && asked->second.window == window
                              ? asked->second.on_top
                              : (flags & GDK_WINDOW_STATE_ABOVE) != 0;

    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    state.inner_size = scaled_size(width, height, scale);
    int x = 0, y = 0;
    if (surface) {
        gdk_window_get_origin(surface, &x, &y);
        state.inner_position = {scaled(x, scale), scaled(y, scale)};
        GdkRectangle frame{};
        gdk_window_get_frame_extents(surface, &frame);
        state.outer_position = {scaled(frame.x, scale), scaled(frame.y, scale)};
        state.outer_size = scaled_size(frame.width, frame.height, scale);
    } else {
        gtk_window_get_position(window, &x, &y);
        state.inner_position = state.outer_position = {scaled(x, scale), scaled(y, scale)};
        state.outer_size = state.inner_size;
    }
    return state;
}

std::string GtkWindowControls::theme() {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return "light";
    gboolean prefer_dark = FALSE;
    gchar* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme_name, nullptr);
    const bool dark = prefer_dark || names_dark_theme(theme_name);
    g_free(theme_name);
    return dark ? "dark" : "light";
}

std::vector<MonitorInfo> GtkWindowControls::monitors() {
    std::vector<MonitorInfo> monitors;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return monitors;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) monitors.push_back(describe(gdk_display_get_monitor(display, i), i));
    // X servers without a configured primary output still have one screen that comes first.
    if (!monitors.empty() && std::none_of(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; }))
        monitors.front().primary = true;
    return monitors;
}

std::optional<MonitorInfo> GtkWindowControls::current_monitor(const std::string& label) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    GtkWindow* window = window_of(label);
    GdkMonitor* monitor = nullptr;
    if (GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window))) {
        monitor = gdk_display_get_monitor_at_window(display, surface);
    } else {
        int x = 0, y = 0;
        gtk_window_get_position(window, &x, &y);
        monitor = gdk_display_get_monitor_at_point(display, x, y);
    }
    if (!monitor) return std::nullopt;
    auto all = monitors();
    const int index = index_of(display, monitor);
    if (index < static_cast<int>(all.size())) return all[index];
    return describe(monitor, index);
}

Result<PhysicalPosition> GtkWindowControls::cursor_position() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return make_error("the display has no pointer");
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return PhysicalPosition{scaled(x, scale), scaled(y, scale)};
}

Status GtkWindowControls::hide(const std::string& label) {
    GtkWindow* window = window_of(label);
    if (auto* entry = backend_.find_window_entry(label)) {
        entry->first_show_focused.reset();  // hidden before the loop runs: it stays hidden then
        if (gtk_widget_get_visible(GTK_WIDGET(window))) {
            int x = 0, y = 0;
            gtk_window_get_position(window, &x, &y);
            entry->hidden_at = std::make_pair(x, y);
        }
    }
    gtk_widget_hide(GTK_WIDGET(window));
    return Status::success();
}

Status GtkWindowControls::close(const std::string& label) {
    // Gone from the screen at once; destroyed once the call that asked has been answered, since
    // that call may come from a page inside this very window.
    gtk_widget_hide(GTK_WIDGET(window_of(label)));
    GtkBackend* backend = &backend_;
    backend_.post([backend, label] {
        if (auto* entry = backend->find_window_entry(label)) gtk_widget_destroy(entry->window);
    });
    return Status::success();
}

Status GtkWindowControls::center(const std::string& label) {
    GtkWindow* window = window_of(label);
    auto monitor = current_monitor(label);
    if (!monitor) {
        auto all = monitors();
        auto primary = std::find_if(all.begin(), all.end(), [](const auto& m) { return m.primary; });
        if (primary == all.end()) return make_error("there is no screen to centre window `" + label + "` on");
        monitor = *primary;
    }
    const WindowState state = window_state(label);
    const double scale = monitor->scale_factor > 0 ? monitor->scale_factor : 1;
    const double x = (monitor->position.x + (static_cast<double>(monitor->size.width) - state.outer_size.width) / 2) / scale;
    const double y = (monitor->position.y + (static_cast<double>(monitor->size.height) - state.outer_size.height) / 2) / scale;
    if (auto* entry = backend_.find_window_entry(label)) entry->hidden_at.reset();
    gtk_window_move(window, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    return Status::success();
}

Status GtkWindowControls::set_always_on_top(const std::string& label, bool on_top) {
    GtkWindow* window = window_of(label);
    gtk_window_set_keep_above(window, on_top);
    // Forget the windows that have gone.
    for (auto it = on_top_asked_.begin(); it != on_top_asked_.end();)
        it = backend_.find_window_entry(it->first) ? std::next(it) : on_top_asked_.erase(it);
    on_top_asked_[label] = OnTop{window, on_top};
    return Status::success();
}

Status GtkWindowControls::set_maximized(const std::string& label, bool maximized) {
    if (maximized) gtk_window_maximize(window_of(label));
    else gtk_window_unmaximize(window_of(label));
    return Status::success();
}

Status GtkWindowControls::set_minimized(const std::string& label, bool minimized) {
    if (minimized) gtk_window_iconify(window_of(label));
    else gtk_window_deiconify(window_of(label));
    return Status::success();
}

Status GtkWindowControls::start_dragging(const std::string& label) {
    GtkWindow* window = window_of(label);
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return make_error("the display has no pointer to drag window `" + label + "` with");
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The press that started this reached the page, not GTK, and the request took its time to
    // get here: a short click is over by now. A move begun without the button held would wait
    // for a release that has already happened, and the window would follow the pointer until
    // the next click; so the move starts only while the primary button is still down.
    GdkModifierType buttons = static_cast<GdkModifierType>(0);
    if (GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window)))
        gdk_device_get_state(pointer, surface, nullptr, &buttons);
    if (!(buttons & GDK_BUTTON1_MASK)) return Status::success();
    // The move starts from where the pointer is now, with the primary button held down.
    gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, gtk_get_current_event_time());
    return Status::success();
}

Status GtkWindowControls::resize(const std::string& label, LogicalSize size) {
    gtk_window_resize(window_of(label), std::max(1, static_cast<int>(std::lround(size.width))),
                      std::max(1, static_cast<int>(std::lround(size.height))));
    return Status::success();
}

}  // namespace platform::gtk
