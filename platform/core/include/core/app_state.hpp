#pragma once
// The state behind an application handle. Only the platform's own code sees it.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/backend.hpp"
#include "platform/app_builder.hpp"
#include "platform/context.hpp"
#include "platform/input.hpp"
#include "platform/plugin.hpp"
#include "platform/resources.hpp"
#include "platform/window.hpp"

namespace platform {
class FileScope;
}

namespace platform::detail {

struct AppState {
    std::unique_ptr<Backend> backend;
    AppContext context;
    CommandHandler command_handler;
    SetupHook setup_hook;
    std::filesystem::path resource_directory;

    mutable std::mutex plugins_mutex;
    std::vector<PluginPtr> plugins;   // registered plug-ins, in order
    std::vector<PluginPtr> services;  // the framework's own services (window, event, path, ...)

    // Window-event handlers by window label; touched on the event-loop thread only.
    std::map<std::string, std::vector<WindowEventHandler>> window_watchers;

    // Replaced whole, never changed in place: the listener's thread takes the pointer under the
    // lock once for a batch of input and calls it outside the lock.
    std::mutex input_mutex;
    std::shared_ptr<const InputCallback> input_callback;

    // The receiver of system-wide shortcut events (the global-shortcut plug-in installs one).
    std::mutex shortcut_mutex;
    ShortcutSink shortcut_sink;

    // Set when something asked the application to end before its loop ran (a second start
    // handed over by the single-instance plug-in, for example).
    std::mutex exit_mutex;
    std::optional<int> exit_requested;
    bool loop_running = false;

    ResourceTable resources;

    // Dialogs that take the backend's place for the whole run, when the builder was given some
    // (a test host that answers them from a file); platform::dialogs gives these first.
    std::shared_ptr<Dialogs> dialogs;

    // The file scope, made on first use (platform/file_scope.hpp).
    std::once_flag file_scope_once;
    std::shared_ptr<FileScope> file_scope;

    std::weak_ptr<AppState> self;
    AppHandle handle() const { return AppHandle(self.lock()); }
};

// Called by a backend on the event-loop thread.
void deliver_window_event(AppState& app, const std::string& window_label, const WindowEvent& event);
void forget_window(AppState& app, const std::string& window_label);
void deliver_shortcut_event(AppState& app, const Shortcut& shortcut, ShortcutState state);

// The command bridge: a page's call, as a backend receives it. On the event-loop thread.
void receive_call(AppState& app, std::string command, CallPayload payload, CallSource source,
                  ReplyChannel reply);

// Page scripts that every web view runs at document start (plug-ins' scripts).
std::vector<std::string> plugin_page_scripts(AppState& app);

}  // namespace platform::detail
