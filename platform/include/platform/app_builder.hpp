#pragma once
// Putting the application together: plug-ins, the handler of the application's own commands,
// the setup hook; then building it with the application context and running its event loop.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/call.hpp"
#include "platform/context.hpp"
#include "platform/plugin.hpp"
#include "platform/result.hpp"

namespace platform {

class Backend;

// Given every call of an own page whose name addresses no plug-in. Returns true when it took
// the call over; false leaves the call to the bridge, which rejects it as not found.
using CommandHandler = std::function<bool(Call& call)>;
// Called once on the event-loop thread after the configured windows exist.
using SetupHook = std::function<Status(const AppHandle& app)>;

class AppBuilder {
public:
    // A builder with the framework's defaults and the backend this program was built with.
    AppBuilder();
    // A builder with a given backend (tests).
    explicit AppBuilder(std::unique_ptr<Backend> backend);
    AppBuilder(AppBuilder&&) noexcept;
    AppBuilder& operator=(AppBuilder&&) noexcept;
    ~AppBuilder();

    void set_command_handler(CommandHandler handler);
    void set_setup_hook(SetupHook hook);
    // Where the files shipped beside the program are looked up (default: the executable's folder).
    void set_resource_directory(std::filesystem::path directory);

    // The plug-ins registered so far, in order.
    std::vector<std::string> plugin_names() const;

private:
    friend void register_plugin(AppBuilder&, PluginPtr);
    friend Result<int> run_event_loop(AppBuilder builder, AppContext context);
    friend struct BuilderAccess;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Builds the application with the context and runs its event loop on the calling thread, which
// becomes the event-loop thread: initialises the plug-ins in order, creates the configured
// windows, calls the setup hook, then serves the loop until the application exits. Gives the
// exit code asked for by whoever ended the loop, or the error that kept it from running.
Result<int> run_event_loop(AppBuilder builder, AppContext context);

// Ends the event loop of the running application with this exit code.
void exit_app(const AppHandle& app, int code);

// The package name of the application (the product name of its configuration).
std::string package_name(const AppHandle& app);
// The context the application was built with.
const AppContext& app_context(const AppHandle& app);

}  // namespace platform
