#include "startup_trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform::gtk {

namespace {

bool traced = false;

gboolean on_draw(GtkWidget* widget, cairo_t*, gpointer) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&on_draw), nullptr);
    return FALSE;
}

}  // namespace

void trace_first_paint(WebKitWebView* view) {
    if (traced || !std::getenv("QUENDA_TRACE_FIRST_PAINT")) return;
    traced = true;
    g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), nullptr);
    gtk_widget_queue_draw(GTK_WIDGET(view));
}

}  // namespace platform::gtk
