/*
 * Serves the asset table under the own scheme and builds and tests addresses of the own origin.
 * register_own_origin hands serve to WebKit with the application state as its data. Each request
 * must name the host localhost with no port, and is then answered with the asset found at its
 * decoded path. The asset's bytes reach the response without a copy: the ServedAsset itself
 * becomes the owner of the GBytes and is deleted when the bytes are released.
 */
#include "own_origin.hpp"

#include <gio/gio.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/app_state.hpp"
#include "platform/assets.hpp"

namespace platform::gtk {

namespace {

// Every failure, whatever its cause, reaches the page as G_IO_ERROR_NOT_FOUND carrying the given
// message.
void finish_with_error(WebKitURISchemeRequest* request, const std::string& message) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// The path of the request, percent-decoded, without query or fragment.
std::string request_path(WebKitURISchemeRequest* request) {
    const char* raw = webkit_uri_scheme_request_get_path(request);
    // A request with no path is served as the root.
    if (!raw) return "/";
    char* decoded = g_uri_unescape_string(raw, nullptr);
    // When decoding gives nothing back, the raw path is used undecoded.
    std::string path = decoded ? decoded : raw;
    g_free(decoded);
    return path;
}

bool host_is_localhost(const char* uri) {
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return false;
    const char* host = g_uri_get_host(parsed);
    bool local = host && std::strcmp(host, "localhost") == 0 && g_uri_get_port(parsed) == -1;
    g_uri_unref(parsed);
    return local;
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    auto* app = static_cast<detail::AppState*>(data);
    // Every request is finished, also when something goes wrong: an open request hangs the load.
    try {
        const char* uri = webkit_uri_scheme_request_get_uri(request);
        if (!uri || !host_is_localhost(uri)) {
            finish_with_error(request, std::string("no such origin: ") + (uri ? uri : "(none)"));
            return;
        }
        if (!app->context.assets) {
            finish_with_error(request, "the application has no asset table");
            return;
        }
        // The asset goes to the heap so that its buffer stays where it is. Length, data pointer
        // and MIME type are read before release() hands the object to the GBytes, whose free
        // function deletes it.
        auto asset = std::make_unique<ServedAsset>(serve_asset(*app->context.assets, request_path(request)));
        const gsize length = asset->content.size();
        const void* bytes_data = asset->content.data();
        std::string mime = asset->mime_type;
        GBytes* bytes = g_bytes_new_with_free_func(bytes_data, length,
                                                   [](gpointer owned) { delete static_cast<ServedAsset*>(owned); },
                                                   asset.release());
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        g_bytes_unref(bytes);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
        g_object_unref(stream);
        webkit_uri_scheme_response_set_status(response, 200, nullptr);
        // An empty MIME type leaves the response without a content type.
        if (!mime.empty()) webkit_uri_scheme_response_set_content_type(response, mime.c_str());
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
    } catch (const std::exception& error) {
        finish_with_error(request, std::string("the asset could not be served: ") + error.what());
    }
}

}  // namespace

std::string own_page_uri(const std::string& path) {
    if (path.empty() || path[0] != '/') return std::string(own_origin) + "/" + path;
    return std::string(own_origin) + path;
}

bool is_own_origin_url(const char* uri) {
    if (!uri) return false;
    std::string prefix = std::string(own_origin) + "/";
    return std::strncmp(uri, prefix.c_str(), prefix.size()) == 0;
}

void register_own_origin(WebKitWebContext* context, detail::AppState& app) {
    // &app is kept as the handler's data with no destroy function, so the application state must
    // outlive the context.
    webkit_web_context_register_uri_scheme(context, own_scheme, &serve, &app, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, own_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, own_scheme);
    // Not "local": WebKit gives every document of a local scheme an opaque origin, which
    // breaks fetch() and module scripts between the own pages' files. Remote sites cannot
    // reach the scheme anyway: it exists only in the own pages' web context.
}

}  // namespace platform::gtk
