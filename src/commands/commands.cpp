/*
 * Maps command names to handlers and answers the application's own page calls. dispatch_command
 * looks a name up with find_command. Names with a binding hand the whole call to a spawned task,
 * while "greet" and "get_os_type" are answered on the spot. Each binding copies the app handle and
 * reads its arguments with read_arg, which rejects the call on the first bad one. It then passes
 * the body's status to finish, which resolves or rejects the call.
 */
#include "commands/commands.hpp"

#include <cstring>

#include "platform/call_handoff.hpp"
#include "webapp_windows/webview_record.hpp"
#include "platform/runtime.hpp"
#include "webapp_windows/remote_window.hpp"
#include "webapp_windows/webview_commands.hpp"
#include "system_input/screen_size.hpp"

namespace quenda {

using platform::ArgError;
using platform::ArgResult;
using platform::Call;
using platform::Json;

namespace {

using Binding = void (*)(Call);

struct CommandEntry {
    std::string_view name;
    Binding binding;  // null: answered at once by the dispatcher
};

// Every command name has a length of its own, so a name is selected by its length and then
// compared once.
const CommandEntry* find_command(std::string_view name) {
    static const CommandEntry greet{"greet", nullptr};
    static const CommandEntry nav{"nav_to", nav_to_binding};
    static const CommandEntry eval{"run_eval", run_eval_binding};
    static const CommandEntry os{"get_os_type", nullptr};
    static const CommandEntry size{"get_window_size", get_window_size_binding};
    static const CommandEntry dock{"handle_macos_dock", handle_macos_dock_binding};
    static const CommandEntry init{"init_remote_webview", init_remote_webview_binding};
    static const CommandEntry url{"get_current_window_url", get_current_window_url_binding};
    const CommandEntry* candidate = nullptr;
    // Example: "nav_to" has length 6 and matches. "nav_go" also has length 6, so it picks the same
    // entry, fails the byte comparison and gives null.
    switch (name.size()) {
        case 5: candidate = &greet; break;
        case 6: candidate = &nav; break;
        case 8: candidate = &eval; break;
        case 11: candidate = &os; break;
        case 15: candidate = &size; break;
        case 17: candidate = &dock; break;
        case 19: candidate = &init; break;
        case 22: candidate = &url; break;
        default: return nullptr;
    }
    // Comparing name.size() bytes is exact because the switch made that size equal to the
    // candidate's length.
    return std::memcmp(candidate->name.data(), name.data(), name.size()) == 0 ? candidate : nullptr;
}

// The value of an argument read, or the call rejected with its argument error.
template <class T>
bool read_arg(Call& call, std::string_view key, T& out) {
    // On failure value_or_reject has already answered the call, so callers only return.
    auto value = platform::value_or_reject(call, platform::read_call_arg<T>(call, key));
    if (value) out = std::move(*value);
    return value.has_value();
}

// Answers the call with `reply` when the body succeeded, else with a rejection that names the
// command and what failed.
void finish(Call call, const platform::Status& status, Json reply = nullptr) {
    if (status) platform::resolve_call(std::move(call), std::move(reply));
    else platform::reject_call(std::move(call), call.command() + " failed: " + status.error());
}

}  // namespace

std::string greeting(const std::string& name) { return "Hello, " + name + "! You've been greeted from Quenda!"; }

bool dispatch_command(Call& call) {
    const CommandEntry* entry = find_command(call.command());
    if (!entry) return false;
    if (entry->binding) {
        // The call moves, unread, into its task; the dispatcher keeps nothing of it.
        platform::hand_over_call(std::move(call), platform::spawn_task, entry->binding);
        return true;
    }
    // Only greet and get_os_type lack a binding, so any other name reaching here is get_os_type.
    if (entry->name == "greet") {
        // A missing or wrong name argument leaves the call rejected by read_arg.
        std::string name;
        if (read_arg(call, "name", name)) platform::resolve_call(std::move(call), greeting(name));
    } else {
        platform::resolve_call(std::move(call), "Windows");
    }
    return true;
}

void get_window_size_binding(Call call) {
    auto size = get_window_size(call.app());
    // Resolves with a two-element JSON array built from the first two entries.
    platform::resolve_call(std::move(call), Json::array({size[0], size[1]}));
}

void get_current_window_url_binding(Call call) {
    // The handle is copied first because the call is later moved into its answer.
    const auto app = call.app();
    std::string label;
    if (!read_arg(call, "label", label)) return;
    auto url = get_current_window_url(app, label);
    // Passing the error through finish prefixes it with the command name.
    if (!url) return finish(std::move(call), platform::make_error(url.error()));
    platform::resolve_call(std::move(call), *url);
}

void handle_macos_dock_binding(Call call) {
    const auto app = call.app();
    bool is_hide = false;
    if (!read_arg(call, "isHide", is_hide)) return;
    handle_macos_dock(app, is_hide);
    platform::resolve_call(std::move(call), nullptr);
}

void init_remote_webview_binding(Call call) {
    const auto app = call.app();
    auto webview = platform::value_or_reject(call, read_webview_arg(call));
    if (!webview) return;
    std::string group;
    bool enable_account_multi = false;
    // Arguments are read in order and reading stops at the first failure, so a bad group leaves
    // enableAccountMulti unread.
    if (!read_arg(call, "group", group) || !read_arg(call, "enableAccountMulti", enable_account_multi)) return;
    finish(std::move(call), init_remote_webview(app, *webview, group, enable_account_multi));
}

void nav_to_binding(Call call) {
    const auto app = call.app();
    std::string label, url;
    if (!read_arg(call, "label", label) || !read_arg(call, "url", url)) return;
    finish(std::move(call), nav_to(app, label, url));
}

void run_eval_binding(Call call) {
    const auto app = call.app();
    std::string label, code;
    if (!read_arg(call, "label", label) || !read_arg(call, "code", code)) return;
    finish(std::move(call), run_eval(app, label, code));
}

}  // namespace quenda
