#include "platform/app_builder.hpp"

#include <unistd.h>

#include "core/app_state.hpp"
#include "core/builder_access.hpp"
#include "core/loop.hpp"
#include "core/services.hpp"

namespace platform {

struct AppBuilder::Parts {
    std::unique_ptr<Backend> backend;
    CommandHandler command_handler;
    SetupHook setup_hook;
    std::filesystem::path resource_directory;
    std::vector<PluginPtr> plugins;
    DialogsFactory make_dialogs;
};

namespace {

std::filesystem::path executable_directory() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error);
    return exe.parent_path();
}

}  // namespace

AppBuilder::AppBuilder(std::unique_ptr<Backend> backend) : parts_(std::make_unique<Parts>()) {
    parts_->backend = std::move(backend);
    parts_->resource_directory = executable_directory();
}

AppBuilder::AppBuilder(AppBuilder&&) noexcept = default;
AppBuilder& AppBuilder::operator=(AppBuilder&&) noexcept = default;
AppBuilder::~AppBuilder() = default;

void AppBuilder::set_command_handler(CommandHandler handler) { parts_->command_handler = std::move(handler); }
void AppBuilder::set_setup_hook(SetupHook hook) { parts_->setup_hook = std::move(hook); }
void AppBuilder::set_resource_directory(std::filesystem::path directory) {
    parts_->resource_directory = std::move(directory);
}

std::vector<std::string> AppBuilder::plugin_names() const {
    std::vector<std::string> names;
    for (const auto& plugin : parts_->plugins) names.push_back(plugin->name());
    return names;
}

void register_plugin(AppBuilder& builder, PluginPtr plugin) { builder.parts_->plugins.push_back(std::move(plugin)); }

void BuilderAccess::replace_dialogs(AppBuilder& builder, DialogsFactory make) {
    builder.parts_->make_dialogs = std::move(make);
}

Status register_plugin(const AppHandle& app, PluginPtr plugin) {
    auto& state = app.state();
    {
        std::lock_guard lock(state.plugins_mutex);
        state.plugins.push_back(plugin);
    }
    return detail::query_on_loop(state, [&] { return plugin->initialize(app); });
}

std::vector<std::string> plugin_names(const AppHandle& app) {
    std::lock_guard lock(app.state().plugins_mutex);
    std::vector<std::string> names;
    for (const auto& plugin : app.state().plugins) names.push_back(plugin->name());
    return names;
}

PluginPtr find_plugin(const AppHandle& app, const std::string& name) {
    std::lock_guard lock(app.state().plugins_mutex);
    for (const auto& plugin : app.state().plugins)
        if (plugin->name() == name) return plugin;
    for (const auto& service : app.state().services)
        if (service->name() == name) return service;
    return nullptr;
}

Result<int> run_event_loop(AppBuilder builder, AppContext context) {
    auto state = std::make_shared<detail::AppState>();
    state->self = state;
    state->backend = std::move(builder.parts_->backend);
    state->context = std::move(context);
    state->command_handler = std::move(builder.parts_->command_handler);
    state->setup_hook = std::move(builder.parts_->setup_hook);
    state->resource_directory = std::move(builder.parts_->resource_directory);
    state->plugins = std::move(builder.parts_->plugins);
    state->services = detail::framework_services();
    if (builder.parts_->make_dialogs) {
        Backend* backend = state->backend.get();  // lives as long as the dialogs: both are the state's
        state->dialogs = builder.parts_->make_dialogs([backend](std::function<void()> task) { backend->post(std::move(task)); });
    }
    AppHandle app(state);

    if (auto started = state->backend->start(*state); !started) return make_error(started.error());

    // Plug-ins are set up in the order they were registered.
    std::vector<PluginPtr> plugins;
    {
        std::lock_guard lock(state->plugins_mutex);
        plugins = state->plugins;
    }
    for (const auto& plugin : plugins) {
        if (auto status = plugin->initialize(app); !status)
            return make_error("plug-in " + plugin->name() + " failed to initialise: " + status.error());
        std::lock_guard lock(state->exit_mutex);
        if (state->exit_requested) return *state->exit_requested;
    }

    for (const auto& window : state->context.config.windows) {
        if (auto built = build_window(app, window); !built) return make_error("Failed to setup app: " + built.error());
    }
    if (state->setup_hook) {
        if (auto status = state->setup_hook(app); !status) return make_error("Failed to setup app: " + status.error());
    }
    {
        std::lock_guard lock(state->exit_mutex);
        if (state->exit_requested) return *state->exit_requested;
        state->loop_running = true;
    }
    return state->backend->run_loop();
}

void exit_app(const AppHandle& app, int code) {
    auto& state = app.state();
    {
        std::lock_guard lock(state.exit_mutex);
        if (!state.exit_requested) state.exit_requested = code;
    }
    state.backend->quit(code);
}

std::string package_name(const AppHandle& app) { return app.state().context.config.product_name; }

const AppContext& app_context(const AppHandle& app) { return app.state().context; }

}  // namespace platform
