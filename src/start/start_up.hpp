#pragma once
// Putting the application together and running it: the plug-ins in their fixed order, the
// command handler, the setup hook, the context built on its own thread, then the event loop.

#include <vector>

#include "start/context_thread.hpp"
#include "platform/app_builder.hpp"
#include "platform/plugin.hpp"

namespace quenda {

// Exit code of every fatal start-up error.
inline constexpr int fatal_exit_code = 101;

// The thirteen plug-ins registered at build time, in registration order.
std::vector<platform::PluginPtr> app_plugins();

// Registers app_plugins(), installs dispatch_command and setup_app, builds the context with
// `build_context` on the context thread and runs the event loop with it. Gives the exit code of
// the loop, or fatal_exit_code after writing what failed to standard error.
int run_app_with(platform::AppBuilder builder, const ContextFactory& build_context);

}  // namespace quenda
