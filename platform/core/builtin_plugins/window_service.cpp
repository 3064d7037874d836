// The window service: what the own pages do to windows through "window:<operation>". Every
// operation but the listings and the screen queries names its window by the argument `label`
// (the page library passes the calling page's own window); an unknown label is refused.
//   get_all_windows -> [label]
//   show, hide, close, set_focus, center, maximize, unmaximize, toggle_maximize,
//     internal_toggle_maximize, minimize, unminimize, start_dragging -> null
//   set_always_on_top, set_decorations {label, value: boolean} -> null
//   set_position {label, value: {type: "Logical" | "Physical", x, y}} -> null
//   set_size {label, value: {type: "Logical" | "Physical", width, height}} -> null
//   is_focused, is_visible, is_maximized, is_minimized, is_fullscreen, is_decorated, is_resizable,
//     is_closable, is_minimizable, is_maximizable, is_enabled -> boolean
//   inner_size, outer_size -> {width, height}; inner_position, outer_position -> {x, y}
//   scale_factor -> number; title -> text; theme -> "light" | "dark"
//   current_monitor {label}, primary_monitor -> monitor or null; available_monitors -> [monitor]
//   monitor_from_point {x, y} -> monitor or null; cursor_position -> {x, y}
//   set_title_bar_style -> null (Linux windows have no title-bar styles)
//   create -> refused: windows are opened by the application's own commands
// Sizes and positions given back are physical pixels; the JSON forms are in window_service_json.hpp.

#include <functional>
#include <map>

#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "builtin_plugins/window_service_json.hpp"
#include "core/app_state.hpp"
#include "platform/app_builder.hpp"
#include "platform/call_handoff.hpp"

namespace platform::detail {

namespace {

const char* no_controls = "window operations are not available on this platform";

// The window a call is about, found; the call has been rejected when there is none.
struct Target {
    AppState& state;
    WindowControls& controls;
    std::string label;
};

std::optional<Target> target_of(Call& call) {
    auto label = take_string(call, "label");
    if (!label) return std::nullopt;
    AppState& state = call.app().state();
    WindowControls* controls = state.backend->window_controls();
    if (!controls) {
        reject_call(std::move(call), no_controls);
        return std::nullopt;
    }
    if (!state.backend->window_exists(*label)) {
        reject_call(std::move(call), "window not found: " + *label);
        return std::nullopt;
    }
    return Target{state, *controls, *label};
}

void answer(Call& call, const Status& status, Json value = nullptr) {
    if (status) resolve_call(std::move(call), std::move(value));
    else reject_call(std::move(call), status.error());
}

using Operation = std::function<void(Call&)>;

// An operation on the named window.
Operation on_window(std::function<void(Call&, Target&)> body) {
    return [body = std::move(body)](Call& call) {
        auto target = target_of(call);
        if (target) body(call, *target);
    };
}

// A change that takes no argument but the label.
Operation change(std::function<Status(Target&)> act) {
    return on_window([act = std::move(act)](Call& call, Target& target) { answer(call, act(target)); });
}

// A question answered from the window's state.
Operation query(std::function<Json(const WindowState&)> read) {
    return on_window([read = std::move(read)](Call& call, Target& target) {
        resolve_call(std::move(call), read(target.controls.window_state(target.label)));
    });
}

// A switch: {label, value: boolean}.
Operation toggle(std::function<Status(Target&, bool)> act) {
    return on_window([act = std::move(act)](Call& call, Target& target) {
        auto read = read_call_arg<bool>(call, "value");
        if (auto* error = std::get_if<ArgError>(&read)) return reject_call(std::move(call), error->text());
        answer(call, act(target, std::get<bool>(read)));
    });
}

// What divides a value the page gave to make it the logical pixels GTK moves by: the window's
// scale factor for physical pixels, 1 for logical ones.
Result<double> divisor_for(Target& target, bool physical) {
    if (!physical) return 1.0;
    auto scale = target.state.backend->window_scale_factor(target.label);
    if (scale && *scale <= 0) return make_error("window `" + target.label + "` reports no usable scale factor");
    return scale;
}

Status set_maximized_when_allowed(Target& target, bool toggle_only_if_allowed) {
    WindowState state = target.controls.window_state(target.label);
    // The drag strip's double press maximizes only what the user could maximize by hand.
    if (toggle_only_if_allowed && !state.maximized && !(state.resizable && state.maximizable)) return Status::success();
    return target.controls.set_maximized(target.label, !state.maximized);
}

Status close_window(Target& target) {
    Status closed = target.controls.close(target.label);
    if (closed && target.label == "main") {
        // Window "main" holds the services of the program (shortcuts, tray, edge revealer):
        // without it nothing could bring the program back, so it ends with it.
        AppHandle app = target.state.handle();
        target.state.backend->post([app] { exit_app(app, 0); });
    }
    return closed;
}

void answer_monitor(Call& call, const std::optional<MonitorInfo>& monitor) {
    resolve_call(std::move(call), monitor ? monitor_json(*monitor) : Json(nullptr));
}

// Operations that need no window: the screens and the pointer.
Operation on_desktop(std::function<void(Call&, WindowControls&)> body) {
    return [body = std::move(body)](Call& call) {
        WindowControls* controls = call.app().state().backend->window_controls();
        if (!controls) return reject_call(std::move(call), no_controls);
        body(call, *controls);
    };
}

const std::map<std::string, Operation>& operations() {
    static const std::map<std::string, Operation> table = {
        {"get_all_windows", on_desktop([](Call& call, WindowControls& controls) {
             resolve_call(std::move(call), controls.window_labels());
         })},
        {"show", change([](Target& t) { return t.state.backend->show_window(t.label); })},
        {"hide", change([](Target& t) { return t.controls.hide(t.label); })},
        {"close", change(close_window)},
        {"set_focus", change([](Target& t) { return t.state.backend->focus_window(t.label); })},
        {"center", change([](Target& t) { return t.controls.center(t.label); })},
        {"maximize", change([](Target& t) { return t.controls.set_maximized(t.label, true); })},
        {"unmaximize", change([](Target& t) { return t.controls.set_maximized(t.label, false); })},
        {"toggle_maximize", change([](Target& t) { return set_maximized_when_allowed(t, false); })},
        {"internal_toggle_maximize", change([](Target& t) { return set_maximized_when_allowed(t, true); })},
        {"minimize", change([](Target& t) { return t.controls.set_minimized(t.label, true); })},
        {"unminimize", change([](Target& t) { return t.controls.set_minimized(t.label, false); })},
        {"start_dragging", change([](Target& t) { return t.controls.start_dragging(t.label); })},
        {"set_always_on_top", toggle([](Target& t, bool on) { return t.controls.set_always_on_top(t.label, on); })},
        {"set_decorations", toggle([](Target& t, bool on) { return t.state.backend->set_window_decorations(t.label, on); })},
        {"set_position", on_window([](Call& call, Target& t) {
             auto point = take_point(call, "value");
             if (!point) return;
             auto scale = divisor_for(t, point->physical);
             if (!scale) return reject_call(std::move(call), scale.error());
             answer(call, t.state.backend->set_window_position(t.label, {point->x / *scale, point->y / *scale}));
         })},
        {"set_size", on_window([](Call& call, Target& t) {
             auto size = take_size(call, "value");
             if (!size) return;
             auto scale = divisor_for(t, size->physical);
             if (!scale) return reject_call(std::move(call), scale.error());
             answer(call, t.controls.resize(t.label, {size->width / *scale, size->height / *scale}));
         })},
        {"is_focused", query([](const WindowState& s) -> Json { return s.focused; })},
        {"is_visible", query([](const WindowState& s) -> Json { return s.visible; })},
        {"is_maximized", query([](const WindowState& s) -> Json { return s.maximized; })},
        {"is_minimized", query([](const WindowState& s) -> Json { return s.minimized; })},
        {"is_fullscreen", query([](const WindowState& s) -> Json { return s.fullscreen; })},
        {"is_decorated", query([](const WindowState& s) -> Json { return s.decorated; })},
        {"is_resizable", query([](const WindowState& s) -> Json { return s.resizable; })},
        {"is_closable", query([](const WindowState& s) -> Json { return s.closable; })},
        {"is_minimizable", query([](const WindowState& s) -> Json { return s.minimizable; })},
        {"is_maximizable", query([](const WindowState& s) -> Json { return s.maximizable; })},
        {"is_enabled", query([](const WindowState& s) -> Json { return s.enabled; })},
        {"inner_size", query([](const WindowState& s) { return size_json(s.inner_size); })},
        {"outer_size", query([](const WindowState& s) { return size_json(s.outer_size); })},
        {"inner_position", query([](const WindowState& s) { return position_json(s.inner_position); })},
        {"outer_position", query([](const WindowState& s) { return position_json(s.outer_position); })},
        {"title", query([](const WindowState& s) -> Json { return s.title; })},
        {"scale_factor", on_window([](Call& call, Target& t) {
             auto scale = t.state.backend->window_scale_factor(t.label);
             if (!scale) return reject_call(std::move(call), scale.error());
             resolve_call(std::move(call), *scale);
         })},
        {"theme", on_window([](Call& call, Target& t) { resolve_call(std::move(call), t.controls.theme()); })},
        {"current_monitor", on_window([](Call& call, Target& t) {
             answer_monitor(call, t.controls.current_monitor(t.label));
         })},
        {"primary_monitor", on_desktop([](Call& call, WindowControls& controls) {
             std::optional<MonitorInfo> primary;
             for (auto& monitor : controls.monitors())
                 if (monitor.primary) primary = monitor;
             answer_monitor(call, primary);
         })},
        {"available_monitors", on_desktop([](Call& call, WindowControls& controls) {
             Json all = Json::array();
             for (const auto& monitor : controls.monitors()) all.push_back(monitor_json(monitor));
             resolve_call(std::move(call), std::move(all));
         })},
        {"monitor_from_point", on_desktop([](Call& call, WindowControls& controls) {
             auto x = take_number(call, "x");
             if (!x) return;
             auto y = take_number(call, "y");
             if (!y) return;
             std::optional<MonitorInfo> found;
             for (auto& monitor : controls.monitors()) {
                 const bool inside = *x >= monitor.position.x && *x < monitor.position.x + double(monitor.size.width) &&
                                     *y >= monitor.position.y && *y < monitor.position.y + double(monitor.size.height);
                 if (inside) {
                     found = monitor;
                     break;
                 }
             }
             answer_monitor(call, found);
         })},
        {"cursor_position", on_desktop([](Call& call, WindowControls& controls) {
             auto position = controls.cursor_position();
             if (!position) return reject_call(std::move(call), position.error());
             resolve_call(std::move(call), position_json(*position));
         })},
        {"set_title_bar_style", [](Call& call) { resolve_call(std::move(call), nullptr); }},
        {"create", [](Call& call) {
             reject_call(std::move(call),
                         "window:create is not supported: pages do not open windows themselves; webapp windows "
                         "are opened with the command init_remote_webview");
         }},
    };
    return table;
}

class WindowService : public Plugin {
public:
    std::string name() const override { return "window"; }

    bool handle_call(const std::string& operation, Call& call) override {
        auto found = operations().find(operation);
        if (found == operations().end()) return false;
        AppState& state = call.app().state();
        if (state.backend->on_loop_thread()) {
            found->second(call);
        } else {
            // The windows belong to the event loop; a call that arrives elsewhere is served there.
            hand_over_call(
                std::move(call), [&state](Task task) { state.backend->post(std::move(task)); },
                [op = found->second](Call call) { op(call); });
        }
        return true;
    }
};

}  // namespace

PluginPtr window_service() { return std::make_shared<WindowService>(); }

}  // namespace platform::detail
