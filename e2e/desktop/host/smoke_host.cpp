// A small program on the desktop backend alone (no native host, no interface): window "main"
// shows a page of a small asset table, and a few test commands let the driver open more web
// views and emit events. It checks the backend's own round trips.

#include <chrono>
#include <cstdio>
#include <thread>

#include "control_plugin.hpp"
#include "memory_asset_table.hpp"
#include "platform/app_builder.hpp"
#include "platform/events.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"

namespace {

using platform::Json;

// Window "main" shows this page; it loads /app.js as a module, so a test can tell the module ran
// by window.__moduleLoaded.
const char* entry_page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Smoke entry</title>
<script type="module" src="/app.js"></script></head>
<body style="background: rgba(40, 90, 160, 0.8); color: white; font: 24px sans-serif">smoke entry page</body></html>
)";

const char* app_script = "window.__moduleLoaded = true;\n";

// Any caller kind other than own_page is reported as remote_page.
const char* source_kind(platform::CallerKind kind) {
    return kind == platform::CallerKind::own_page ? "own_page" : "remote_page";
}

// Tells a test which window, web view, kind of page and URL a call came from, as the echo command
// returns it.
Json describe_source(const platform::CallSource& source) {
    return {{"window", source.window_label},
            {"webview", source.webview_label},
            {"kind", source_kind(source.kind)},
            {"url", source.page_url}};
}

// Gives an empty string for a missing key, a value that is not a string, or arguments that are not
// an object.
std::string text_arg(const Json& args, const char* key) {
    return args.is_object() && args.contains(key) && args[key].is_string() ? args[key].get<std::string>() : "";
}

// Opens a 400 by 300 window titled by its label; with a page, the web view found under the
// window's own label gets a script that counts evaluations in window.__early.
platform::Status open_window(const platform::AppHandle& app, const Json& args) {
    platform::WindowOptions options;
    options.label = text_arg(args, "label");
    options.title = options.label;
    options.inner_size = {400, 300};
    // Only a present page key sets options.page, and only then is the script evaluated below.
    if (args.contains("page")) options.page = text_arg(args, "page");
    auto window = platform::build_window(app, options);
    if (!window) return platform::make_error(window.error());
    // Handed over before the page has loaded: it must run in the page all the same.
    if (options.page) {
        auto webview = platform::find_webview(app, options.label);
        if (!webview) return platform::make_error("the page's web view is missing");
        return platform::eval_in_webview(*webview, "window.__early = (window.__early || 0) + 1;");
    }
    return platform::Status::success();
}

// Adds a transparent child web view to the named window at x, y (default 0, 0), sized width by
// height (default 200 by 150); a url key gives a remote address, otherwise page names a page of
// the program.
platform::Status add_view(const platform::AppHandle& app, const Json& args) {
    auto window = platform::find_window(app, text_arg(args, "window"));
    if (!window) return platform::make_error("no window " + text_arg(args, "window"));
    platform::ChildWebviewOptions options;
    options.label = text_arg(args, "label");
    if (args.contains("url")) {
        // A URL that fails to parse rejects the call with the parser's error.
        auto url = platform::Url::parse(text_arg(args, "url"));
        if (!url) return platform::make_error(url.error());
        options.address = *url;
    } else {
        options.address = platform::AppPage{text_arg(args, "page")};
    }
    if (args.contains("dataDirectory")) options.data_directory = text_arg(args, "dataDirectory");
    if (args.contains("userAgent")) options.user_agent = text_arg(args, "userAgent");
    if (args.contains("initScript")) options.initialization_scripts.push_back(text_arg(args, "initScript"));
    options.transparent = true;
    options.position = {args.value("x", 0.0), args.value("y", 0.0)};
    options.size = {args.value("width", 200.0), args.value("height", 150.0)};
    auto added = platform::add_child_webview(*window, options);
    if (!added) return platform::make_error(added.error());
    return platform::Status::success();
}

// Answers the smoke commands; returns false, without answering, for a command it does not know,
// and true once the call has been resolved or rejected.
bool handle(platform::Call& call) {
    const auto* args_pointer = std::get_if<Json>(&call.payload());
    // A raw-bytes payload leaves args null; echo then returns the bytes in place of args.
    const Json args = args_pointer ? *args_pointer : Json(nullptr);
    const auto& app = call.app();
    const std::string& command = call.command();
    // Resolves with null on success and otherwise rejects with the status's error; the call is
    // moved out, so it is answered once.
    auto answer = [&call](platform::Status status) {
        if (status) platform::resolve_call(std::move(call), nullptr);
        else platform::reject_call(std::move(call), status.error());
    };
    if (command == "echo") {
        Json reply{{"source", describe_source(call.source())}};
        if (args_pointer) reply["args"] = args;
        else reply["bytes"] = std::get<platform::RawBytes>(call.payload());
        platform::resolve_call(std::move(call), reply);
    } else if (command == "emit" && args.contains("events")) {
        // Several events in a row, [event, target or null, payload] each: what waits for the
        // next frame goes to the pages together.
        platform::Status sent = platform::Status::success();
        // The first failed emit stops the loop and its error rejects the call; e.g. with three
        // entries and the second failing, the third is never sent.
        for (const auto& entry : args["events"]) {
            if (!sent) break;
            sent = entry[1].is_null() ? platform::emit_event(app, entry[0].get<std::string>(), entry[2])
                                      : platform::emit_event_to(app, entry[1].get<std::string>(),
                                                                entry[0].get<std::string>(), entry[2]);
        }
        answer(sent);
    } else if (command == "emit" && args.contains("after_ms")) {
        // Answered at once; the event follows later from a thread of its own, when no page is
        // doing anything for it.
        std::thread([app, event = text_arg(args, "event"), payload = args.value("payload", Json(nullptr)),
                     wait = std::chrono::milliseconds(args["after_ms"].get<int>())] {
            // The thread holds its own copies of app, event, payload and wait, since call and args
            // are gone by the time it wakes.
            std::this_thread::sleep_for(wait);
            (void)platform::emit_event(app, event, payload);
        }).detach();
        answer(platform::Status::success());
    } else if (command == "emit") {
        const std::string event = text_arg(args, "event");
        const Json payload = args.value("payload", Json(nullptr));
        // A target key sends the event through emit_event_to to that target; without it emit_event
        // is used with no target.
        answer(args.contains("target") ? platform::emit_event_to(app, text_arg(args, "target"), event, payload)
                                       : platform::emit_event(app, event, payload));
    } else if (command == "open_window") {
        answer(open_window(app, args));
    } else if (command == "add_view") {
        answer(add_view(app, args));
    } else if (command == "eval") {
        // eval and url look the web view up by label; an unknown label rejects with "no web view".
        auto webview = platform::find_webview(app, text_arg(args, "label"));
        answer(webview ? platform::eval_in_webview(*webview, text_arg(args, "code"))
                       : platform::Status(platform::make_error("no web view")));
    } else if (command == "url") {
        auto webview = platform::find_webview(app, text_arg(args, "label"));
        // The url command resolves with the web view's current address as a string.
        auto url = webview ? platform::webview_url(*webview) : platform::Result<std::string>(platform::make_error("no web view"));
        if (url) platform::resolve_call(std::move(call), *url);
        else platform::reject_call(std::move(call), url.error());
    } else {
        return false;
    }
    return true;
}

// Builds the configuration in code: one transparent 500 by 400 window "main" showing index.html,
// three pages from a memory table, one plug-in page module and the grants below.
platform::AppContext smoke_context() {
    platform::AppContext context;
    context.config.product_name = "Quenda Smoke";
    context.config.version = "1.4.8";
    context.config.identifier = "app.quenda.smoke.app";
    context.config.package.package_name = "quenda-smoke";
    platform::WindowOptions main;
    main.label = "main";
    main.title = "Quenda Smoke";
    main.inner_size = {500, 400};
    main.min_inner_size = platform::LogicalSize{242, 200};
    main.page = "index.html";
    main.transparent = true;
    context.config.windows.push_back(main);
    context.assets = std::make_shared<e2e::MemoryAssetTable>(std::map<std::string, std::string>{
        {"/index.html", entry_page},
        {"/app.js", app_script},
        {"/second.html", "<!doctype html><title>Second</title><body>second page</body>"},
    });
    // A plug-in page module, attached to the page library as the program's modules are.
    context.plugin_page_modules.push_back(
        "(function () { var bridge = window.__QUENDA__; if (bridge) bridge.probe = Object.freeze({ attached: true }); })();");
    // Remote pages may call the notification operations, as in the program.
    auto grants = std::make_shared<platform::GrantTable>();
    // One grant per operation, each for every window and for remote pages at the listed URL
    // patterns only; the 16 names give 16 grants, notification:batch through notification:show.
    for (const char* operation : {"batch", "cancel", "check_permissions", "create_channel", "delete_channel",
                                  "get_active", "get_pending", "is_permission_granted", "list_channels", "notify",
                                  "permission_state", "register_action_types", "register_listener", "remove_active",
                                  "request_permission", "show"}) {
        platform::Grant notifications;
        notifications.operation = std::string("notification:") + operation;
        notifications.windows = {"*"};
        notifications.origin = platform::GrantOrigin::remote_pages;
        notifications.remote_urls = {"http://*:*/**", "http://*/**", "https://*/**"};
        grants->grants.push_back(notifications);
    }
    // The control grant is added on top of the notification grants, so the driver's control
    // channel is allowed as well.
    context.grants = e2e::with_control_grant(grants);
    return context;
}

}  // namespace

// Runs the event loop with the control plug-in and the command handler above; a start-up failure
// is printed to stderr with exit code 101, otherwise the loop's own result is the exit code.
int main() {
    platform::AppBuilder builder;
    // Both are registered before run_event_loop takes the builder by move.
    platform::register_plugin(builder, e2e::control_plugin());
    builder.set_command_handler(handle);
    auto result = platform::run_event_loop(std::move(builder), smoke_context());
    if (!result) {
        std::fprintf(stderr, "smoke host: %s\n", result.error().c_str());
        return 101;
    }
    return *result;
}
