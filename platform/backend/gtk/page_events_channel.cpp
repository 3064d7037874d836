/*
 * Sets up and uses the one-message path for handing events to the own pages.
 * `load_page_events_module` points the own pages' web context at the module folder beside the
 * program, and `follow_page_events_module` hooks each own view's signals. The view then carries a
 * ready mark under a private object-data key: the module's ready message sets it, the end of the
 * view's web process clears it, and `page_hears_events_by_module` reads it.
 * `send_events_by_module` packs page ids and batch text into one message for every web process of
 * a context.
 */
#include "page_events_channel.hpp"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "page_events_messages.hpp"

namespace platform::gtk {

namespace {

namespace fs = std::filesystem;

// Object-data key on a view; any non-null value under it means the current web process has the
// module.
constexpr const char* module_ready_key = "quenda-page-events-module";

// The folder beside the running program, when the module is in it.
fs::path module_folder() {
    std::error_code error;
    // On Linux, /proc/self/exe links to the running program; if it cannot be read, no folder is
    // returned and the module is never loaded.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    fs::path folder = program.parent_path() / page_modules_folder;
    // The folder is only named when the module file itself is there; a missing file or a failed
    // check both return an empty path.
    if (!fs::is_regular_file(folder / page_events_module_file, error)) return {};
    return folder;
}

gboolean on_user_message(WebKitWebView* view, WebKitUserMessage* message, gpointer) {
    // Messages with any other name return FALSE, so other handlers of the signal may still take
    // them.
    if (std::strcmp(webkit_user_message_get_name(message), page_events_ready_message) != 0) return FALSE;
    g_object_set_data(G_OBJECT(view), module_ready_key, GINT_TO_POINTER(1));
    return TRUE;
}

// A new process says so again when it has the module.
void on_process_ended(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
    g_object_set_data(G_OBJECT(view), module_ready_key, nullptr);
}

}  // namespace

void load_page_events_module(WebKitWebContext* own_pages) {
    const fs::path folder = module_folder();
    // An empty path leaves the context's extension directory unset, so own pages keep getting
    // script calls.
    if (!folder.empty()) webkit_web_context_set_web_extensions_directory(own_pages, folder.c_str());
}

void follow_page_events_module(WebKitWebView* view) {
    g_signal_connect(view, "user-message-received", G_CALLBACK(on_user_message), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_process_ended), nullptr);
}

bool page_hears_events_by_module(WebKitWebView* view) {
    return g_object_get_data(G_OBJECT(view), module_ready_key) != nullptr;
}

void send_events_by_module(WebKitWebContext* context, const std::vector<guint64>& page_ids, const std::string& batch) {
    // The ids are copied as a fixed array of 64-bit values, the `at` part of the `(ats)` type that
    // the module checks for.
    GVariant* ids = g_variant_new_fixed_array(G_VARIANT_TYPE_UINT64, page_ids.data(), page_ids.size(), sizeof(guint64));
    // The `@at` form takes the ready-made array value as the first child rather than building it
    // from arguments.
    GVariant* parameters = g_variant_new("(@ats)", ids, batch.c_str());
    // The message takes the floating parameters.
    webkit_web_context_send_message_to_all_extensions(context,
                                                      webkit_user_message_new(page_events_batch_message, parameters));
}

}  // namespace platform::gtk
