// A small program on the desktop backend for the tray tests: window "main" shows a plain own
// page (the driver builds trays and menus from it through the page library), under the
// program's own grants, with the files shipped beside the program as its resources. The test
// commands of tray_probe.hpp stand in for the user at the panel.

#include <cstdio>

#include "config/app_config.hpp"
#include "control_plugin.hpp"
#include "memory_asset_table.hpp"
#include "platform/app_builder.hpp"
#include "tray_probe.hpp"

namespace {

const char* entry_page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Tray test</title></head>
<body style="font: 20px sans-serif">tray test page</body></html>
)";

platform::AppContext tray_context() {
    platform::AppContext context;
    context.config.product_name = "Quenda";
    context.config.version = "1.4.8";
    context.config.identifier = "app.quenda.traytest.app";
    context.config.package.package_name = "quenda-tray-test";
    platform::WindowOptions main;
    main.label = "main";
    main.title = "Quenda Tray Test";
    main.inner_size = {480, 360};
    main.page = "index.html";
    context.config.windows.push_back(main);
    context.assets = std::make_shared<e2e::MemoryAssetTable>(std::map<std::string, std::string>{{"/index.html", entry_page}});
    context.grants = e2e::with_control_grant(quenda::grant_table());
    return context;
}

}  // namespace

int main() {
    platform::AppBuilder builder;
    builder.set_resource_directory(QUENDA_RUNTIME_DIR);
    platform::register_plugin(builder, e2e::control_plugin());
    builder.set_command_handler([](platform::Call& call) { return e2e::answer_tray_probe(call.command(), call); });
    auto result = platform::run_event_loop(std::move(builder), tray_context());
    if (!result) {
        std::fprintf(stderr, "tray host: %s\n", result.error().c_str());
        return 101;
    }
    return *result;
}
