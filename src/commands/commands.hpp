#pragma once
// The application's own commands: the one handler for every call of an own page whose name
// addresses no plug-in.

#include <string>

#include "platform/call.hpp"

namespace quenda {

// Takes the call over and returns true for the eight command names (exact bytes); returns
// false for any other name, leaving the call to the bridge, which rejects it as not found.
// "greet" and "get_os_type" are answered here at once; each other command runs its binding in
// a task of its own.
bool dispatch_command(platform::Call& call);

// The greeting that "greet" answers.
std::string greeting(const std::string& name);

// The bindings: read the call's arguments in order, run the command's body, answer the call
// exactly once.
void get_window_size_binding(platform::Call call);
void get_current_window_url_binding(platform::Call call);
void handle_macos_dock_binding(platform::Call call);
void init_remote_webview_binding(platform::Call call);
void nav_to_binding(platform::Call call);
void run_eval_binding(platform::Call call);

}  // namespace quenda
