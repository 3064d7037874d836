#include "web_contexts.hpp"

#include "core/app_state.hpp"
#include "own_origin.hpp"
#include "page_events_channel.hpp"
#include "platform/paths.hpp"

namespace platform::gtk {

namespace fs = std::filesystem;

namespace {

// Browsing data kept under `data` (local storage, IndexedDB, cookies in an SQLite file that
// outlives the process) and `cache`.
GObjectPtr<WebKitWebContext> make_context(const fs::path& data, const fs::path& cache) {
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(manager.get());
    webkit_cookie_manager_set_persistent_storage(cookies, (data / "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    auto context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
    return context;
}

// The application's own browsing data lives in a folder whose name starts with a dot, beside
// the per-account folders (which are named by the user) in the data directory.
Result<fs::path> shared_data_root(detail::AppState& app) {
    auto data = app_data_directory(app.handle());
    if (!data) return make_error("no data directory for the web views: " + data.error());
    return *data / ".webview";
}

Result<fs::path> shared_cache_root(detail::AppState& app) {
    auto cache = app_cache_directory(app.handle());
    if (!cache) return make_error("no cache directory for the web views: " + cache.error());
    return *cache / "webview";
}

}  // namespace

Result<WebKitWebContext*> WebContexts::own_pages() {
    if (!own_) {
        auto data = shared_data_root(app_);
        if (!data) return make_error(data.error());
        auto cache = shared_cache_root(app_);
        if (!cache) return make_error(cache.error());
        own_ = make_context(*data / "own", *cache / "own");
        register_own_origin(own_.get(), app_);
        load_page_events_module(own_.get());
    }
    return own_.get();
}

Result<WebKitWebContext*> WebContexts::content(const fs::path& data_directory) {
    std::string key = data_directory.empty() ? std::string() : data_directory.lexically_normal().string();
    if (auto found = content_.find(key); found != content_.end()) return found->second.get();
    GObjectPtr<WebKitWebContext> context;
    if (key.empty()) {
        auto data = shared_data_root(app_);
        if (!data) return make_error(data.error());
        auto cache = shared_cache_root(app_);
        if (!cache) return make_error(cache.error());
        context = make_context(*data / "default", *cache / "default");
    } else {
        context = make_context(data_directory, data_directory / "cache");
    }
    WebKitWebContext* raw = context.get();
    content_.emplace(key, std::move(context));
    return raw;
}

}  // namespace platform::gtk
