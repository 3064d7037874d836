// Window operations: checked here, carried out by the backend on the event-loop thread.

#include "builtin_plugins/services_list.hpp"
#include "core/app_state.hpp"
#include "core/loop.hpp"
#include "platform/window.hpp"

namespace platform {

using detail::query_on_loop;

// Accepts a non-empty label made only of ASCII letters, digits, "-", "/", ":" and "_". Bytes from
// 0x80 up are rejected, so "main-1" passes, "main window" fails at the space and "" fails at once.
bool is_valid_label(std::string_view label) {
    if (label.empty()) return false;
    for (unsigned char c : label) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '/' || c == ':' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

namespace {

// Runs `op` on the loop for an existing window, or fails for an unknown one.
template <class Op>
auto with_window(const WindowHandle& window, Op op) -> std::invoke_result_t<Op, Backend&> {
    using R = std::invoke_result_t<Op, Backend&>;
    auto& state = window.app.state();
    // The task captures the label by copy and the state by reference. The existence check and `op`
    // run in the same loop task, so no other task can remove the window between them.
    return query_on_loop(state, [&state, label = window.label, op]() -> R {
        if (!state.backend->window_exists(label)) return R(make_error("window not found: " + label));
        return op(*state.backend);
    });
}

}  // namespace

std::optional<WindowHandle> find_window(const AppHandle& app, const std::string& label) {
    auto& state = app.state();
    // A failed query and an unknown label both give std::nullopt.
    auto found = query_on_loop(state, [&]() -> Result<bool> { return state.backend->window_exists(label); });
    if (!found || !*found) return std::nullopt;
    return WindowHandle{app, label};
}

Result<WindowHandle> build_window(const AppHandle& app, const WindowOptions& options) {
    // An invalid label is refused before any work is queued on the loop.
    if (!is_valid_label(options.label))
        return make_error("window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`; got `" +
                          options.label + "`");
    auto& state = app.state();
    auto built = query_on_loop(state, [&]() -> Status {
        // The duplicate checks and create_window run in one loop task, so no other task can take
        // the label between the checks and the creation.
        if (state.backend->window_exists(options.label))
            return make_error("a window with label `" + options.label + "` already exists");
        // When options.page is set, the label must also be free among web views, not only among
        // windows.
        if (options.page && state.backend->webview_exists(options.label))
            return make_error("a webview with label `" + options.label + "` already exists");
        return state.backend->create_window(options);
    });
    // Passes on only the error text; on success the handle refers to the label the caller gave.
    if (!built) return make_error(built.error());
    return WindowHandle{app, options.label};
}

Status show_window(const WindowHandle& window) {
    return with_window(window, [label = window.label](Backend& b) { return b.show_window(label); });
}

Status focus_window(const WindowHandle& window) {
    return with_window(window, [label = window.label](Backend& b) { return b.focus_window(label); });
}

Status set_window_decorations(const WindowHandle& window, bool decorations) {
    return with_window(window,
                       [label = window.label, decorations](Backend& b) { return b.set_window_decorations(label, decorations); });
}

Status set_window_title(const WindowHandle& window, const std::string& title) {
    return with_window(window, [label = window.label, title](Backend& b) { return b.set_window_title(label, title); });
}

Status set_window_position(const WindowHandle& window, LogicalPosition position) {
    return with_window(window,
                       [label = window.label, position](Backend& b) { return b.set_window_position(label, position); });
}

Result<double> window_scale_factor(const WindowHandle& window) {
    return with_window(window, [label = window.label](Backend& b) { return b.window_scale_factor(label); });
}

Status watch_window_events(const WindowHandle& window, WindowEventHandler handler) {
    auto& state = window.app.state();
    // The handler is moved into the task and appended to the label's list on the loop thread. One
    // window can have several handlers, and they are called in the order they were added.
    return query_on_loop(state, [&state, label = window.label, handler = std::move(handler)]() -> Status {
        if (!state.backend->window_exists(label)) return make_error("window not found: " + label);
        state.window_watchers[label].push_back(handler);
        return Status::success();
    });
}

namespace detail {

void deliver_window_event(AppState& app, const std::string& window_label, const WindowEvent& event) {
    // The event is announced first, before any watcher of this window is called.
    announce_window_event(app, window_label, event);
    auto found = app.window_watchers.find(window_label);
    if (found == app.window_watchers.end()) return;
    // A handler may add handlers; work on a copy.
    auto handlers = found->second;
    // Handlers added while this loop runs are not in the copy, so they first see the next event.
    // The copy also stays intact if a handler changes the map.
    for (auto& handler : handlers) handler(event);
    // After a WindowDestroyed event the watchers are dropped, so a later window with the same
    // label starts with none.
    if (std::holds_alternative<WindowDestroyed>(event)) app.window_watchers.erase(window_label);
}

// Drops the window's handlers without calling them; an unknown label does nothing.
void forget_window(AppState& app, const std::string& window_label) { app.window_watchers.erase(window_label); }

}  // namespace detail

}  // namespace platform
