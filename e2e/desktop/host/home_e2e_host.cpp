// The program's own host, plug-ins, configuration and interface, window "main" showing the home
// screen, with two test-only additions: the control channel of host/control_plugin.hpp with its
// grant, and, when QUENDA_E2E_SERVER_ORIGIN is set, the interface's servers (API, download,
// fallback and image) all at that origin, as a build for a local server would have them. Only
// the tests and the benchmarks build and run this program.

#include <cstdlib>

#include "control_plugin.hpp"
#include "lib/start_up.hpp"
#include "platform/app_builder.hpp"
#include "server_origin_asset_table.hpp"

int main() {
    platform::AppBuilder builder;
    // The files shipped beside the program are those of the build.
    builder.set_resource_directory(QUENDA_RUNTIME_DIR);
    platform::register_plugin(builder, e2e::control_plugin());
    return quenda::run_app_with(std::move(builder), []() -> platform::Result<platform::AppContext> {
        auto context = platform::build_app_context();
        if (!context) return context;
        if (const char* origin = std::getenv("QUENDA_E2E_SERVER_ORIGIN"); origin && *origin)
            context->assets = std::make_shared<e2e::ServerOriginAssetTable>(context->assets, origin);
        context->grants = e2e::with_control_grant(context->grants);
        return context;
    });
}
