// The program's own host, plug-ins, configuration, grants and interface, with three test-only
// changes: window "main" shows a test page (served beside the interface's files), the control
// channel of host/control_plugin.hpp, and its grant. Only the tests build and run this program.

#include "control_plugin.hpp"
#include "lib/start_up.hpp"
#include "memory_asset_table.hpp"
#include "platform/app_builder.hpp"

namespace {

// Records every "mouse_move" from the start, so a test can look at them later.
const char* control_script = R"JS(
window.e2e = { moves: [] };
window.__QUENDA__.listen('mouse_move', (event) => window.e2e.moves.push(event.payload));
)JS";

const char* test_page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Quenda e2e</title>
<script src="/__e2e__/control.js"></script></head>
<body style="background: rgba(30, 120, 90, 0.85); color: white; font: 22px sans-serif">desktop test page</body></html>
)";

std::shared_ptr<const platform::AssetTable> test_assets() {
    return std::make_shared<e2e::MemoryAssetTable>(std::map<std::string, std::string>{
        {"/__e2e__/main.html", test_page},
        {"/__e2e__/control.js", control_script},
    });
}

}  // namespace

int main() {
    platform::AppBuilder builder;
    // The files shipped beside the program are those of the build.
    builder.set_resource_directory(QUENDA_RUNTIME_DIR);
    platform::register_plugin(builder, e2e::control_plugin());
    return quenda::run_app_with(std::move(builder), []() -> platform::Result<platform::AppContext> {
        auto context = platform::build_app_context();
        if (!context) return context;
        context->assets = std::make_shared<e2e::CompositeAssetTable>(test_assets(), context->assets);
        context->grants = e2e::with_control_grant(context->grants);
        for (auto& window : context->config.windows)
            if (window.label == "main") window.page = "__e2e__/main.html";
        return context;
    });
}
