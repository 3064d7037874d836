// The page-events module, loaded by the own pages' web process: one message from the host with
// a frame's events reaches every own page named in it, each through the page library's own
// delivery (the same function a script call from the host runs), in the order the messages come.

#include <webkit2/webkit-web-extension.h>

#include <cstring>

#include "page_events_messages.hpp"

namespace {

using namespace platform::gtk;

// As `window.__QUENDA__ && window.__QUENDA__.__deliver && window.__QUENDA__.__deliver(batch)`:
// a page without the library (or not yet with it) gets nothing.
void deliver_to_page(WebKitWebPage* page, const char* batch) {
    // Marked for removal in a later engine, whose frames may live in other processes; an own
    // page has no frames of another origin.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitFrame* frame = webkit_web_page_get_main_frame(page);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (!frame) return;
    JSCContext* context = webkit_frame_get_js_context(frame);
    JSCValue* global = jsc_context_get_global_object(context);
    JSCValue* bridge = jsc_value_object_get_property(global, "__QUENDA__");
    if (jsc_value_is_object(bridge)) {
        JSCValue* deliver = jsc_value_object_get_property(bridge, "__deliver");
        if (jsc_value_is_function(deliver)) g_object_unref(jsc_value_function_call(deliver, G_TYPE_STRING, batch, G_TYPE_NONE));
        g_object_unref(deliver);
    }
    g_object_unref(bridge);
    g_object_unref(global);
    // The delivery catches what listeners throw; whatever else was thrown ends with this batch.
    jsc_context_clear_exception(context);
    g_object_unref(context);
}

gboolean on_message(WebKitWebExtension* extension, WebKitUserMessage* message, gpointer) {
    if (std::strcmp(webkit_user_message_get_name(message), page_events_batch_message) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(page_events_batch_type))) return TRUE;
    GVariant* pages = g_variant_get_child_value(parameters, 0);
    GVariant* text = g_variant_get_child_value(parameters, 1);
    const char* batch = g_variant_get_string(text, nullptr);
    gsize count = 0;
    const auto* ids = static_cast<const guint64*>(g_variant_get_fixed_array(pages, &count, sizeof(guint64)));
    for (gsize i = 0; i < count; ++i)
        if (WebKitWebPage* page = webkit_web_extension_get_page(extension, ids[i])) deliver_to_page(page, batch);
    g_variant_unref(text);
    g_variant_unref(pages);
    return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    webkit_web_page_send_message_to_view(page, webkit_user_message_new(page_events_ready_message, nullptr), nullptr,
                                         nullptr, nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "user-message-received", G_CALLBACK(on_message), nullptr);
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
