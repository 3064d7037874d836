// The program's own host, plug-ins, configuration, grants and interface, with test-only changes:
// the control channel of host/control_plugin.hpp and the tray probe of host/tray_probe.hpp, with
// their grants; window "main" shows a test page (served beside the interface's files) unless the
// environment asks for the interface; and the environment may set the updater's settings and
// answer the dialogs from a file. Only the tests build and run this program.
//   QUENDA_E2E_MAIN=interface       window "main" shows the interface, as in the program
//   QUENDA_E2E_SERVER_ORIGIN        the interface's servers (API, download, fallback and image)
//                                   all at this origin, as a build for a local server has them
//   QUENDA_E2E_VERSION              the version the program reports and updates from
//   QUENDA_E2E_UPDATE_ENDPOINT      the update manifest's address
//   QUENDA_E2E_UPDATER_PUBKEY       Base64 of the minisign public key updates must verify against
//   QUENDA_TEST_DIALOG_ANSWERS      file and message dialogs take their answers from this file
//                                   and none is shown (headless/test_answer_dialogs.hpp)

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "control_plugin.hpp"
#include "core/builder_access.hpp"
#include "headless/test_answer_dialogs.hpp"
#include "start/start_up.hpp"
#include "memory_asset_table.hpp"
#include "platform/app_builder.hpp"
#include "platform/process.hpp"
#include "server_origin_asset_table.hpp"
#include "tray_probe.hpp"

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

// The variable's value, or empty.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// When the test setting names a file of answers, the dialogs take their answers from it.
void answer_dialogs_from_test_setting(platform::AppBuilder& builder) {
    auto file = platform::test_dialog_answers_file();
    if (!file) return;
    // Said out loud, so a variable left set by accident does not go unnoticed.
    std::fprintf(stderr, "dialogs are answered from %s (%s, a test setting); no dialog is shown\n", file->c_str(),
                 platform::test_dialog_answers_variable);
    platform::BuilderAccess::replace_dialogs(builder, [file = *file](std::function<void(std::function<void()>)> post) {
        return std::make_shared<platform::TestAnswerDialogs>(file, std::move(post));
    });
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does: a relaunch (the tray's Restart, an installed update) starts it again.
    platform::set_program_arguments(argc, argv);
    platform::AppBuilder builder;
    // The files shipped beside the program are those of the build.
    builder.set_resource_directory(QUENDA_RUNTIME_DIR);
    platform::register_plugin(builder, e2e::control_plugin());
    platform::register_plugin(builder, e2e::tray_probe_plugin());
    answer_dialogs_from_test_setting(builder);
    int code = quenda::run_app_with(std::move(builder), []() -> platform::Result<platform::AppContext> {
        auto context = platform::build_app_context();
        if (!context) return context;
        context->assets = std::make_shared<e2e::CompositeAssetTable>(test_assets(), context->assets);
        if (auto origin = environment("QUENDA_E2E_SERVER_ORIGIN"); !origin.empty())
            context->assets = std::make_shared<e2e::ServerOriginAssetTable>(context->assets, origin);
        context->grants = e2e::with_control_grant(context->grants, e2e::tray_probe_operations());
        if (environment("QUENDA_E2E_MAIN") != "interface")
            for (auto& window : context->config.windows)
                if (window.label == "main") window.page = "__e2e__/main.html";
        if (auto version = environment("QUENDA_E2E_VERSION"); !version.empty()) context->config.version = version;
        if (auto endpoint = environment("QUENDA_E2E_UPDATE_ENDPOINT"); !endpoint.empty())
            context->config.updater.endpoints = {endpoint};
        if (auto key = environment("QUENDA_E2E_UPDATER_PUBKEY"); !key.empty()) context->config.updater.public_key = key;
        return context;
    });
    if (auto restarted = platform::run_requested_restart(); !restarted)
        std::fprintf(stderr, "Error: %s\n", restarted.error().c_str());
    return code;
}
