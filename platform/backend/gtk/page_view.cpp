// Web views: one WebKitWebView each, with its own user content manager (so the host knows
// which web view a bridge message came from), its document-start scripts, and the queue of
// scripts handed to it before its first page had loaded.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/app_state.hpp"
#include "file_drops.hpp"
#include "gtk_backend.hpp"
#include "object_labels.hpp"
#include "own_origin.hpp"
#include "own_page_drawing.hpp"
#include "own_pages_engine.hpp"
#include "page_events_channel.hpp"
#include "page_scripts.hpp"
#include "startup_trace.hpp"

namespace platform::gtk {

namespace {

GtkBackend* backend_of(gpointer data) { return static_cast<GtkBackend*>(data); }

int logical_pixels(double value) { return static_cast<int>(std::lround(std::max(0.0, value))); }

// An own page's load may start the own pages' web process, which takes its engine options then.
void load_page(WebKitWebView* view, PageRole role, const char* uri) {
    if (role == PageRole::own) load_own_page(view, uri);
    else webkit_web_view_load_uri(view, uri);
}

// The zoom steps of the usual browsers.
constexpr std::array<double, 17> zoom_steps{0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                            1.25, 1.5,  1.75, 2.0, 2.5,  3.0, 4.0, 5.0};

double next_zoom(double current, int direction) {
    if (direction > 0) {
        for (double step : zoom_steps)
            if (step > current + 1e-6) return step;
        return zoom_steps.back();
    }
    for (auto step = zoom_steps.rbegin(); step != zoom_steps.rend(); ++step)
        if (*step < current - 1e-6) return *step;
    return zoom_steps.front();
}

// Control with +, - or 0 zooms the page in, out, or back to 100 %, before the page sees the key.
gboolean on_zoom_key(GtkWidget* widget, GdkEventKey* event, gpointer) {
    if (!(event->state & GDK_CONTROL_MASK) || (event->state & (GDK_MOD1_MASK | GDK_SUPER_MASK))) return FALSE;
    auto* view = WEBKIT_WEB_VIEW(widget);
    const double zoom = webkit_web_view_get_zoom_level(view);
    switch (event->keyval) {
        case GDK_KEY_plus:
        case GDK_KEY_equal:
        case GDK_KEY_KP_Add:
            webkit_web_view_set_zoom_level(view, next_zoom(zoom, +1));
            return TRUE;
        case GDK_KEY_minus:
        case GDK_KEY_underscore:
        case GDK_KEY_KP_Subtract:
            webkit_web_view_set_zoom_level(view, next_zoom(zoom, -1));
            return TRUE;
        case GDK_KEY_0:
        case GDK_KEY_KP_0:
            webkit_web_view_set_zoom_level(view, 1.0);
            return TRUE;
        default:
            return FALSE;
    }
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_STARTED) trace_start_step("navigation-started");
    if (event == WEBKIT_LOAD_FINISHED) backend_of(data)->on_first_load_finished(label_of(view));
}

gboolean on_inspector_closed(WebKitWebInspector* inspector, gpointer data) {
    backend_of(data)->on_devtools_closed(label_of(inspector));
    return FALSE;
}

gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
    backend_of(data)->on_page_message(label_of(manager), message, reply);
    return TRUE;  // answered (later) through `reply`
}

// An own page never leaves for a local file: a file dropped onto a page that does not take
// drops makes WebKit open it in place, which would replace the toolbar (and its bridge) with
// the file. Remote sites are kept from local files by WebKit itself.
gboolean on_own_page_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || g_ascii_strncasecmp(uri, "file:", 5) != 0) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Negative sizes (a window lower than its toolbar) come out as zero. GTK gives a shown widget
// at least one pixel, so a web view with nothing to show is hidden instead.
void apply_size(GtkWidget* widget, LogicalSize size) {
    const int width = logical_pixels(size.width), height = logical_pixels(size.height);
    gtk_widget_set_size_request(widget, width, height);
    gtk_widget_set_visible(widget, width > 0 && height > 0);
}

void evaluate(WebKitWebView* view, const std::string& script) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

}  // namespace

GtkBackend::WebviewEntry* GtkBackend::find_webview_entry(const std::string& label) const {
    auto found = webviews_.find(label);
    return found == webviews_.end() ? nullptr : found->second.get();
}

bool GtkBackend::webview_exists(const std::string& label) const { return find_webview_entry(label) != nullptr; }

std::vector<std::string> GtkBackend::document_start_scripts(const ViewSpec& spec, const std::string& token) {
    std::vector<std::string> scripts;
    if (spec.role == PageRole::own) {
        scripts.push_back(own_page_library(token, spec.window_label, spec.label));
        if (app_->context.config.global_bridge_library)
            for (const auto& module : app_->context.plugin_page_modules) scripts.push_back(module);
    } else {
        scripts.push_back(remote_page_channel(token));
    }
    for (auto& script : detail::plugin_page_scripts(*app_)) scripts.push_back(std::move(script));
    for (const auto& script : spec.initialization_scripts) scripts.push_back(script);
    return scripts;
}

Result<WebKitWebView*> GtkBackend::make_view(const ViewSpec& spec) {
    auto context = spec.role == PageRole::own ? contexts_->own_pages() : contexts_->content(spec.data_directory);
    if (!context) return make_error(context.error());

    auto entry = std::make_unique<WebviewEntry>();
    entry->label = spec.label;
    entry->window_label = spec.window_label;
    entry->role = spec.role;
    entry->token = make_page_token();
    entry->content_manager = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    WebKitUserContentManager* manager = entry->content_manager.get();
    set_label(manager, spec.label);
    for (const auto& source : document_start_scripts(spec, entry->token)) {
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, script);
        webkit_user_script_unref(script);
    }
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(manager, message_handler_name, nullptr))
        return make_error("the command bridge cannot be set up for web view `" + spec.label + "`");
    g_signal_connect(manager, (std::string("script-message-with-reply-received::") + message_handler_name).c_str(),
                     G_CALLBACK(on_script_message), this);

    auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), TRUE);
    webkit_settings_set_javascript_can_access_clipboard(settings.get(), spec.clipboard);
    // WebKit takes an empty user agent as "the engine's default".
    if (spec.user_agent) webkit_settings_set_user_agent(settings.get(), spec.user_agent->c_str());
    // Sites keep WebKit's compositor (they may need WebGL or video); the own pages need it only
    // while they are translucent.
    if (spec.role == PageRole::own) draw_own_page_directly_while_opaque(manager, settings.get());

    // The own pages are one application: they share one web process rather than paying for a
    // process each. Remote sites keep processes of their own.
    WebKitWebView* related = nullptr;
    if (spec.role == PageRole::own)
        for (const auto& [label, other] : webviews_)
            if (other->role == PageRole::own) {
                related = other->view;
                break;
            }
    auto* view = WEBKIT_WEB_VIEW(related ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager",
                                                        manager, "settings", settings.get(), nullptr)
                                         : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", *context,
                                                        "user-content-manager", manager, "settings", settings.get(), nullptr));
    set_label(view, spec.label);
    if (spec.role == PageRole::own) follow_own_page_translucency(manager, view);
    if (spec.role == PageRole::own) follow_page_events_module(view);
    if (spec.transparent) {
        GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);
    }
    if (spec.zoom_hotkeys) g_signal_connect(view, "key-press-event", G_CALLBACK(on_zoom_key), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
    if (spec.role == PageRole::own) g_signal_connect(view, "decide-policy", G_CALLBACK(on_own_page_policy), nullptr);
    if (spec.file_drops)
        watch_file_drops(view, [this, window = spec.window_label](const FileDrop& drop) {
            admit_dropped_paths(file_scope(app_->handle()), drop.paths);
            if (find_window_entry(window)) deliver_to_watchers(window, WindowDragDrop{drop.paths, drop.position});
        });
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
    set_label(inspector, spec.label);
    g_signal_connect(inspector, "closed", G_CALLBACK(on_inspector_closed), this);

    entry->view = view;
    webviews_[spec.label] = std::move(entry);
    load_page(view, spec.role, spec.uri.c_str());
    return view;
}

Status GtkBackend::add_child_webview(const std::string& window_label, const ChildWebviewOptions& options) {
    WindowEntry* window = find_window_entry(window_label);
    if (!window->layout)
        return make_error("window `" + window_label + "` is filled by its own page and holds no child web views");
    ViewSpec spec;
    spec.label = options.label;
    spec.window_label = window_label;
    if (const auto* page = std::get_if<AppPage>(&options.address)) {
        spec.role = PageRole::own;
        spec.uri = own_page_uri(page->path);
    } else {
        spec.role = PageRole::content;
        spec.uri = std::get<Url>(options.address).href();
        spec.data_directory = options.data_directory;
    }
    spec.user_agent = options.user_agent;
    spec.initialization_scripts = options.initialization_scripts;
    spec.transparent = options.transparent;
    spec.clipboard = options.clipboard;
    spec.zoom_hotkeys = options.zoom_hotkeys;
    spec.file_drops = options.drag_drop;
    auto view = make_view(spec);
    if (!view) return make_error(view.error());

    GtkWidget* widget = GTK_WIDGET(*view);
    gtk_layout_put(GTK_LAYOUT(window->layout), widget, static_cast<int>(std::lround(options.position.x)),
                   static_cast<int>(std::lround(options.position.y)));
    apply_size(widget, options.size);
    window->webviews.push_back(options.label);
    return Status::success();
}

Status GtkBackend::set_webview_size(const std::string& label, LogicalSize size) {
    WebviewEntry* entry = find_webview_entry(label);
    // A window-filling web view follows its window.
    if (entry->label == entry->window_label) return Status::success();
    apply_size(GTK_WIDGET(entry->view), size);
    return Status::success();
}

Result<std::string> GtkBackend::webview_url(const std::string& label) {
    const char* uri = webkit_web_view_get_uri(find_webview_entry(label)->view);
    if (!uri) return make_error("web view `" + label + "` has no address yet");
    return std::string(uri);
}

Status GtkBackend::navigate_webview(const std::string& label, const std::string& url) {
    WebviewEntry* entry = find_webview_entry(label);
    load_page(entry->view, entry->role, url.c_str());
    return Status::success();
}

Status GtkBackend::eval_in_webview(const std::string& label, const std::string& script) {
    WebviewEntry* entry = find_webview_entry(label);
    // Before the first page has loaded, a script would run in the blank document that the page
    // is about to replace; it waits for the page instead.
    // A toolbar hands the same scripts over again and again while a slow first page loads (its
    // poll does not know that nothing has loaded yet): the page needs each one once, in the order
    // in which it was last handed over, and never more than a few kinds of them.
    if (!entry->first_load_finished) {
        auto& pending = entry->pending_scripts;
        std::erase(pending, script);
        if (pending.size() >= max_pending_scripts) pending.erase(pending.begin());
        pending.push_back(script);
        return Status::success();
    }
    evaluate(entry->view, script);
    return Status::success();
}

void GtkBackend::on_first_load_finished(const std::string& label) {
    WebviewEntry* entry = find_webview_entry(label);
    if (!entry || entry->first_load_finished) return;
    entry->first_load_finished = true;
    trace_first_paint(entry->view);
    auto pending = std::move(entry->pending_scripts);
    entry->pending_scripts.clear();
    for (const auto& script : pending) evaluate(entry->view, script);
}

Result<bool> GtkBackend::devtools_open(const std::string& label) { return find_webview_entry(label)->devtools_open; }

Status GtkBackend::show_devtools(const std::string& label) {
    WebviewEntry* entry = find_webview_entry(label);
    webkit_web_inspector_show(webkit_web_view_get_inspector(entry->view));
    entry->devtools_open = true;
    return Status::success();
}

Status GtkBackend::hide_devtools(const std::string& label) {
    WebviewEntry* entry = find_webview_entry(label);
    webkit_web_inspector_close(webkit_web_view_get_inspector(entry->view));
    entry->devtools_open = false;
    return Status::success();
}

void GtkBackend::on_devtools_closed(const std::string& label) {
    if (WebviewEntry* entry = find_webview_entry(label)) entry->devtools_open = false;
}

}  // namespace platform::gtk
