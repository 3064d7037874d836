#pragma once
// The web contexts (engine sessions) of the application's web views.
//   own pages      one context for every page of the own origin, so they share local storage
//                  and see each other's storage events; the own origin is registered on it only
//   content        the remote sites: one context per browsing data directory (web views with the
//                  same directory share it, cookies included), and one shared default context
// Remote sites never run in the own-pages context, so they can never reach the own origin.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <string>

#include "gobject_ptr.hpp"
#include "platform/result.hpp"

namespace platform::detail {
struct AppState;
}

namespace platform::gtk {

class WebContexts {
public:
    explicit WebContexts(detail::AppState& app) : app_(app) {}

    Result<WebKitWebContext*> own_pages();
    // `data_directory` empty: the shared default context.
    Result<WebKitWebContext*> content(const std::filesystem::path& data_directory);

private:
    detail::AppState& app_;
    GObjectPtr<WebKitWebContext> own_;
    std::map<std::string, GObjectPtr<WebKitWebContext>> content_;  // by directory; "" = default
};

}  // namespace platform::gtk
