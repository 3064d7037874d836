// The web-view service: what the own pages learn of web views through "webview:<operation>".
//   get_all_webviews -> [{label, windowLabel}]
//   webview_position {label} -> {x, y} in its window; webview_size {label} -> {width, height}
//     (physical pixels)
//   internal_toggle_devtools -> null: opens the calling page's inspector, or closes it
//   create_webview_window -> refused: windows are opened by the application's own commands

#include <algorithm>

#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "builtin_plugins/window_service_json.hpp"
#include "core/app_state.hpp"
#include "platform/call_handoff.hpp"

namespace platform::detail {

namespace {

const char* no_controls = "web-view operations are not available on this platform";

// The placement of the web view that the call names, or the call rejected.
std::optional<WebviewPlacement> placement_of(Call& call) {
    auto label = take_string(call, "label");
    if (!label) return std::nullopt;
    WindowControls* controls = call.app().state().backend->window_controls();
    if (!controls) {
        reject_call(std::move(call), no_controls);
        return std::nullopt;
    }
    auto all = controls->webviews();
    auto found = std::find_if(all.begin(), all.end(), [&](const auto& placement) { return placement.label == *label; });
    if (found == all.end()) {
        reject_call(std::move(call), "webview not found: " + *label);
        return std::nullopt;
    }
    return *found;
}

void serve(const std::string& operation, Call& call) {
    AppState& state = call.app().state();
    if (operation == "get_all_webviews") {
        WindowControls* controls = state.backend->window_controls();
        if (!controls) return reject_call(std::move(call), no_controls);
        Json all = Json::array();
        for (const auto& placement : controls->webviews())
            all.push_back(Json{{"label", placement.label}, {"windowLabel", placement.window_label}});
        resolve_call(std::move(call), std::move(all));
    } else if (operation == "webview_position") {
        if (auto placement = placement_of(call)) resolve_call(std::move(call), position_json(placement->position));
    } else if (operation == "webview_size") {
        if (auto placement = placement_of(call)) resolve_call(std::move(call), size_json(placement->size));
    } else if (operation == "internal_toggle_devtools") {
        // The page that asks is the one whose inspector opens: no label to name another one.
        const std::string label = call.source().webview_label;
        if (!state.backend->webview_exists(label)) return reject_call(std::move(call), "webview not found: " + label);
        auto open = state.backend->devtools_open(label);
        if (!open) return reject_call(std::move(call), open.error());
        Status done = *open ? state.backend->hide_devtools(label) : state.backend->show_devtools(label);
        if (done) resolve_call(std::move(call), nullptr);
        else reject_call(std::move(call), done.error());
    } else {  // create_webview_window
        reject_call(std::move(call),
                    "webview:create_webview_window is not supported: pages do not open windows themselves; webapp "
                    "windows are opened with the command init_remote_webview");
    }
}

class WebviewService : public Plugin {
public:
    std::string name() const override { return "webview"; }

    bool handle_call(const std::string& operation, Call& call) override {
        static const char* known[] = {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools",
                                      "create_webview_window"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* name) { return operation == name; }))
            return false;
        AppState& state = call.app().state();
        if (state.backend->on_loop_thread()) {
            serve(operation, call);
        } else {
            hand_over_call(
                std::move(call), [&state](Task task) { state.backend->post(std::move(task)); },
                [operation](Call call) { serve(operation, call); });
        }
        return true;
    }
};

}  // namespace

PluginPtr webview_service() { return std::make_shared<WebviewService>(); }

}  // namespace platform::detail
