// The yardstick of the start-up benchmark: the least a WebKitGTK program does to show a page
// from a custom scheme in a 626 x 720 window. It reports its first drawn frame after the page
// has loaded the same way Quenda does with QUENDA_TRACE_FIRST_PAINT ("first-paint <ns>").

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The one page served for every request of the scheme, whatever its path.
const char* page = "<!doctype html><html><head><meta charset='utf-8'><title>Bare</title></head>"
                   "<body style='background:#2a6;color:white;font:24px sans-serif'>static page</body></html>";

void serve(WebKitURISchemeRequest* request, gpointer) {
    // The page is a static string that outlives the stream, so no destroy function is passed.
    GInputStream* stream = g_memory_input_stream_new_from_data(page, static_cast<gssize>(std::strlen(page)), nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(std::strlen(page)));
    webkit_uri_scheme_response_set_content_type(response, "text/html");
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops this function's references once the request has been finished with the response.
    g_object_unref(response);
    g_object_unref(stream);
}

// Stamps the monotonic clock in nanoseconds in the first-paint line format the benchmark reader
// parses, then disconnects itself so only the first frame after loading is reported; returning
// FALSE lets drawing go on.
gboolean on_draw(GtkWidget* widget, cairo_t*, gpointer) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&on_draw), nullptr);
    return FALSE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    // Connected after the view's own handler, the stamp is taken once the frame is drawn; the
    // queued draw makes sure a frame follows the finished load.
    g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), nullptr);
    gtk_widget_queue_draw(GTK_WIDGET(view));
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_new();
    // A context of its own carries the custom scheme, registered as secure so the page is treated
    // like one from a secure origin.
    webkit_web_context_register_uri_scheme(context, "bench", &serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bench");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 626, 720);
    // The view is created with that context, which is given at construction.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
    // Closing the window ends the main loop and so the program.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
