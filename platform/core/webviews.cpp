// Web-view operations: checked here, carried out by the backend on the event-loop thread.

#include "core/app_state.hpp"
#include "core/loop.hpp"
#include "platform/webview.hpp"

namespace platform {

using detail::query_on_loop;

namespace {

// Queues `op` on the event-loop thread and waits for its result. The label is copied into the
// task, and R must be constructible from the error that make_error returns.
template <class Op>
auto with_webview(const WebviewHandle& webview, Op op) -> std::invoke_result_t<Op, Backend&> {
    using R = std::invoke_result_t<Op, Backend&>;
    auto& state = webview.app.state();
    return query_on_loop(state, [&state, label = webview.label, op]() -> R {
        // The existence check and `op` run in the same loop task, so the web view cannot go away
        // between them.
        if (!state.backend->webview_exists(label)) return R(make_error("webview not found: " + label));
        return op(*state.backend);
    });
}

}  // namespace

std::optional<WebviewHandle> find_webview(const AppHandle& app, const std::string& label) {
    auto& state = app.state();
    // A failed query and a missing web view both end in std::nullopt, so callers cannot tell them
    // apart.
    auto found = query_on_loop(state, [&]() -> Result<bool> { return state.backend->webview_exists(label); });
    if (!found || !*found) return std::nullopt;
    return WebviewHandle{app, label};
}

Result<WebviewHandle> add_child_webview(const WindowHandle& window, const ChildWebviewOptions& options) {
    // The label is checked on the calling thread before anything is queued on the loop.
    if (!is_valid_label(options.label))
        return make_error("webview labels must only include alphanumeric characters, `-`, `/`, `:` and `_`; got `" +
                          options.label + "`");
    auto& state = window.app.state();
    // Both checks and the creation run in one loop task, so no other task can add the same label
    // between the duplicate check and add_child_webview.
    auto added = query_on_loop(state, [&]() -> Status {
        if (!state.backend->window_exists(window.label)) return make_error("window not found: " + window.label);
        if (state.backend->webview_exists(options.label))
            return make_error("a webview with label `" + options.label + "` already exists");
        return state.backend->add_child_webview(window.label, options);
    });
    // Passes on only the error text from the Status; on success the handle is built from the label
    // the caller gave.
    if (!added) return make_error(added.error());
    return WebviewHandle{window.app, options.label};
}

Status set_webview_size(const WebviewHandle& webview, LogicalSize size) {
    return with_webview(webview, [label = webview.label, size](Backend& b) { return b.set_webview_size(label, size); });
}

Result<std::string> webview_url(const WebviewHandle& webview) {
    return with_webview(webview, [label = webview.label](Backend& b) { return b.webview_url(label); });
}

Status navigate_webview(const WebviewHandle& webview, const Url& url) {
    // href() is computed on the calling thread, and only the resulting string goes into the loop
    // task.
    return with_webview(webview,
                        [label = webview.label, href = url.href()](Backend& b) { return b.navigate_webview(label, href); });
}

Status eval_in_webview(const WebviewHandle& webview, const std::string& script) {
    return with_webview(webview,
                        [label = webview.label, script](Backend& b) { return b.eval_in_webview(label, script); });
}

Result<bool> query_devtools_open(const WebviewHandle& webview) {
    return with_webview(webview, [label = webview.label](Backend& b) { return b.devtools_open(label); });
}

Status show_devtools(const WebviewHandle& webview) {
    return with_webview(webview, [label = webview.label](Backend& b) { return b.show_devtools(label); });
}

Status hide_devtools(const WebviewHandle& webview) {
    return with_webview(webview, [label = webview.label](Backend& b) { return b.hide_devtools(label); });
}

}  // namespace platform
