#pragma once
// The application's own origin, "quenda://localhost": the asset table served to own pages.

#include <webkit2/webkit2.h>

#include <string>

namespace platform::detail {
struct AppState;
}

namespace platform::gtk {

inline constexpr const char* own_scheme = "quenda";
inline constexpr const char* own_origin = "quenda://localhost";

// The address of an own page: `path` below the own origin, with the leading "/" added when the
// caller left it out ("index.html" and "/index.html" are the same page).
std::string own_page_uri(const std::string& path);

// True when the address is a page of the own origin ("quenda://localhost/...").
bool is_own_origin_url(const char* uri);

// Registers the scheme on a web context: served from the application's asset table, treated
// as secure and CORS-enabled.
void register_own_origin(WebKitWebContext* context, detail::AppState& app);

}  // namespace platform::gtk
