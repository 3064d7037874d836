#include "gtk_backend.hpp"

#include <algorithm>

#include "core/app_state.hpp"
#include "platform/loop.hpp"
#include "startup_trace.hpp"

namespace platform::gtk {

namespace {

// Transparent windows and the containers inside them paint no background of their own: the
// page paints everything.
void install_transparency_style() {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider,
                                    "window.quenda-transparent, window.quenda-transparent overlay,"
                                    " window.quenda-transparent layout { background-color: transparent; }",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace

GtkBackend::GtkBackend() = default;
GtkBackend::~GtkBackend() = default;

Status GtkBackend::start(detail::AppState& app) {
    app_ = &app;
    loop_.bind_to_current_thread();
    const auto& config = app.context.config;
    if (!config.package.package_name.empty()) g_set_prgname(config.package.package_name.c_str());
    if (!config.product_name.empty()) g_set_application_name(config.product_name.c_str());
    // X11 only, through XWayland on a Wayland session: there a window can place itself (edge
    // hiding, centring, the positions webapp windows keep), and the global shortcuts and pointer
    // moves come from the same X server as the windows.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr))
        return make_error(
            "cannot open the X11 display (is DISPLAY set and the X server running? GDK_BACKEND, when set, must allow x11)");
    trace_start_step("display-open");
    install_transparency_style();
    contexts_ = std::make_unique<WebContexts>(app);
    input_.attach(app, [this](std::function<void()> task) { loop_.post(std::move(task)); });
    return Status::success();
}

void GtkBackend::post(std::function<void()> task) { loop_.post(std::move(task)); }

bool GtkBackend::on_loop_thread() const { return loop_.on_loop_thread(); }

int GtkBackend::run_loop() {
    loop_started_ = true;
    show_windows_made_before_the_loop();
    trace_start_step("windows-shown");
    return loop_.run();
}

void GtkBackend::quit(int code) { loop_.quit(code); }

PhysicalSize GtkBackend::measure_primary_screen() const {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return {};
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    return PhysicalSize{static_cast<std::uint32_t>(std::max(0, geometry.width * scale)),
                        static_cast<std::uint32_t>(std::max(0, geometry.height * scale))};
}

PhysicalSize GtkBackend::primary_screen_size() {
    if (loop_.on_loop_thread()) return measure_primary_screen();
    // GDK belongs to the loop's thread: ask there and wait. A loop that has ended drops the
    // task, and the answer is then 0 x 0 ("the system cannot tell").
    return detail::query_through([this](std::function<void()> task) { loop_.post(std::move(task)); },
                                 [this] { return measure_primary_screen(); }, [] { return PhysicalSize{}; });
}

void GtkBackend::deliver_to_watchers(const std::string& label, const WindowEvent& event) {
    detail::deliver_window_event(*app_, label, event);
}

}  // namespace platform::gtk

namespace platform {

// The builder of a program linked with this backend.
AppBuilder::AppBuilder() : AppBuilder(std::make_unique<gtk::GtkBackend>()) {}

}  // namespace platform
