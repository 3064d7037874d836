#include "startup_trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

namespace platform::gtk {

namespace {

bool traced = false;

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

gboolean on_draw(GtkWidget* widget, cairo_t*, gpointer) {
    std::fprintf(stderr, "first-paint %lld\n", monotonic_ns());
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

void trace_start_step(const char* name) {
    static const bool wanted = std::getenv("QUENDA_TRACE_FIRST_PAINT") != nullptr;
    static std::set<std::string> seen;
    if (!wanted || !seen.insert(name).second) return;
    std::fprintf(stderr, "start-step %s %lld\n", name, monotonic_ns());
    std::fflush(stderr);
}

}  // namespace platform::gtk
