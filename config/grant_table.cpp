// The capability grants: which plug-in and framework operations pages may call through the
// command bridge, from which windows and which kind of page, and the scopes that the HTTP and
// file-system plug-ins apply on top. The application's own commands are not listed here: the
// bridge hands them only calls from the application's own pages.

#include <initializer_list>
#include <string>
#include <vector>

#include "config/app_config.hpp"

namespace quenda {

namespace {

struct OperationGroup {
    const char* plugin;
    std::initializer_list<const char*> operations;
};

// Everything the application's own pages may call, in every window.
const std::initializer_list<OperationGroup> own_page_operations = {
    // Framework services.
    {"app", {"app_hide", "app_show", "name", "version", "framework_version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"webview", {"create_webview_window", "get_all_webviews", "internal_toggle_devtools", "webview_position",
                 "webview_size"}},
    {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
              "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
              "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
              "set_text", "text"}},
    {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
              "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"window", {"available_monitors", "center", "close", "create", "current_monitor", "cursor_position",
                "get_all_windows", "hide", "inner_position", "inner_size", "internal_toggle_maximize", "is_closable",
                "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
                "is_minimizable", "is_minimized", "is_resizable", "is_visible", "maximize", "minimize",
                "monitor_from_point", "outer_position", "outer_size", "primary_monitor", "scale_factor",
                "set_always_on_top", "set_decorations", "set_focus", "set_position", "set_size",
                "set_title_bar_style", "show", "start_dragging", "theme", "title", "toggle_maximize", "unmaximize",
                "unminimize"}},
    // Plug-ins. The OS-information plug-in is deliberately absent: the interface asks the native
    // host's get_os_type instead, so no page may call it.
    {"autostart", {"disable", "enable", "is_enabled"}},
    {"clipboard", {"clear", "read_image", "read_text", "write_html", "write_image", "write_text"}},
    {"window-decoration", {"show_snap_overlay"}},
    {"dialog", {"ask", "confirm", "message", "open", "save"}},
    {"global-shortcut", {"is_registered", "register", "unregister", "unregister_all"}},
    // Each HTTP operation carries a command scope of its own: any http or https URL.
    {"http", {"fetch", "fetch_cancel", "fetch_read_body", "fetch_send"}},
    {"process", {"exit", "restart"}},
    {"shell", {"open"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    // "scope-app-index" and "scope-app-recursive" name scope permission sets, not operations;
    // they are granted like the others but no call carries those names.
    {"fs", {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read", "read_dir",
            "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "remove", "rename",
            "seek", "stat", "truncate", "unwatch", "watch", "write", "write_file", "write_text_file",
            "scope-app-index", "scope-app-recursive"}},
    {"notification", {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active",
                      "get_pending", "is_permission_granted", "list_channels", "notify", "permission_state",
                      "register_action_types", "register_listener", "remove_active", "request_permission", "show"}},
    {"store", {"clear", "create_store", "delete", "entries", "get", "has", "keys", "length", "load", "reset", "save",
               "set", "values"}},
};

// The only plug-in that pages of remote sites may reach: its page script stands in for the
// page's notification interface, so a site's notifications become desktop notifications.
constexpr const char* remote_page_plugin = "notification";

// Any http or https URL, on any host, with or without a port, with any path.
const std::vector<std::string> any_web_url = {"https://*/**", "https://*:*/**", "http://*/**", "http://*:*/**"};

std::string key(const char* plugin, const char* operation) { return std::string(plugin) + ":" + operation; }

platform::Grant own_page_grant(std::string operation) {
    platform::Grant grant;
    grant.operation = std::move(operation);
    grant.windows = {"*"};
    grant.origin = platform::GrantOrigin::own_pages;
    return grant;
}

platform::GrantTable build_grant_table() {
    platform::GrantTable table;

    for (const auto& group : own_page_operations) {
        const std::string plugin = group.plugin;
        for (const char* operation : group.operations) {
            auto grant = own_page_grant(key(group.plugin, operation));
            if (plugin == "http") {
                table.command_scopes.push_back(platform::CommandScope{any_web_url, {}});
                grant.command_scope = table.command_scopes.size() - 1;
            }
            table.grants.push_back(std::move(grant));
            if (plugin == remote_page_plugin) {
                platform::Grant remote;
                remote.operation = key(group.plugin, operation);
                remote.windows = {"*"};
                remote.origin = platform::GrantOrigin::remote_pages;
                remote.remote_urls = any_web_url;
                table.grants.push_back(std::move(remote));
            }
        }
    }
    // fetch is granted a second time without a scope; it adds no address.
    table.grants.push_back(own_page_grant(key("http", "fetch")));

    // The application's configuration, data, local-data, cache and log directories and what
    // lies directly inside them; files the user picks are added at run time.
    table.file_scope_allow = {"$APPCONFIG", "$APPCONFIG/*", "$APPDATA",   "$APPDATA/*", "$APPLOCALDATA",
                              "$APPLOCALDATA/*", "$APPCACHE", "$APPCACHE/*", "$APPLOG",    "$APPLOG/*"};
    return table;
}

}  // namespace

std::shared_ptr<const platform::GrantTable> grant_table() {
    static const auto table = std::make_shared<const platform::GrantTable>(build_grant_table());
    return table;
}

}  // namespace quenda
