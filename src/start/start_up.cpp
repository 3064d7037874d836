/*
 * Puts the builder together with the plug-ins, the command handler and the setup hook. It then
 * builds the context on its own thread and hands both to the event loop. Every failure writes a
 * line to standard error and gives fatal_exit_code.
 */
#include "start/start_up.hpp"

#include "commands/commands.hpp"
#include "base/diagnostics.hpp"
#include "start/second_instance.hpp"
#include "start/setup.hpp"
#include "plugins/plugins.hpp"

namespace quenda {

namespace {

constexpr std::string_view setup_failure_prefix = "Failed to setup app: ";

}  // namespace

std::vector<platform::PluginPtr> app_plugins() {
    return {
        plugins::notification_plugin(),
        plugins::single_instance_plugin(on_second_instance),
        plugins::http_plugin(),
        plugins::autostart_plugin(plugins::AutostartLauncher::first_choice, {}),
        plugins::clipboard_plugin(),
        plugins::process_plugin(),
        plugins::updater_plugin(),
        plugins::os_plugin(),
        plugins::dialog_plugin(),
        plugins::fs_plugin(),
        plugins::shell_plugin(),
        plugins::store_plugin(),
        plugins::window_decoration_plugin(),
    };
}

int run_app_with(platform::AppBuilder builder, const ContextFactory& build_context) {
    for (auto& plugin : app_plugins()) platform::register_plugin(builder, std::move(plugin));
    // The handlers are only installed on the builder here; the setup hook runs later, once the
    // event loop has started.
    builder.set_command_handler(dispatch_command);
    builder.set_setup_hook([](const platform::AppHandle& app) { return setup_app(app); });

    auto outcome = build_context_on_thread(build_context);
    if (outcome.thread_failed) {
        print_error_line("unable to create thread with 8MiB stack: " + outcome.error);
        return fatal_exit_code;
    }
    // The context thread has already written the factory's own error, so only a summary line
    // follows.
    if (!outcome.context) {
        print_error_line("creating the generated application context failed");
        return fatal_exit_code;
    }

    auto ran = platform::run_event_loop(std::move(builder), std::move(*outcome.context));
    if (!ran) {
        // The framework's own failure to create the configured windows comes already worded.
        if (ran.error().starts_with(setup_failure_prefix)) print_error_line(ran.error());
        else print_error_line("running the application failed: " + ran.error());
        return fatal_exit_code;
    }
    return *ran;
}

}  // namespace quenda
