// The file-system plug-in's reader of arguments (paths with their base directories, options,
// resource ids, Base64 data) on any arguments of any of its operations, in a fresh headless
// application whose folders lie in a home folder of the run. Every call is answered once, with a
// reason when refused, and nothing outside the application's folders is touched: the run's
// folder of its own outside them stays as it was.
//
// Inputs: calls as plugin_call.hpp reads them, without the "fs:" prefix:
//   write_text_file {"path":"notes.txt","data":"x","options":{"baseDir":"AppData"}}

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzz_check.hpp"
#include "../plugin_call.hpp"
#include "platform/grants.hpp"
#include "plugins/plugins.hpp"

namespace {

namespace fs = std::filesystem;

// A folder beside the application's folders, with one file, which no call may reach.
fs::path outside_folder() {
    static const fs::path folder = [] {
        fuzz::private_home();
        fs::path made = fs::path(std::getenv("HOME")) / "outside";
        fs::create_directories(made);
        std::ofstream(made / "kept.txt") << "kept";
        return made;
    }();
    return folder;
}

bool outside_intact(const fs::path& folder) {
    std::error_code error;
    std::size_t entries = 0;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        ++entries;
    std::ifstream kept(folder / "kept.txt");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    return !error && entries == 1 && text == "kept";
}

// The program's file scope: its five folders and what lies directly in them.
platform::AppContext context_with_file_scope() {
    platform::AppContext context = platform::headless::test_context();
    auto grants = std::make_shared<platform::GrantTable>(*context.grants);
    grants->file_scope_allow = {"$APPCONFIG", "$APPCONFIG/*", "$APPDATA",     "$APPDATA/*", "$APPLOCALDATA",
                                "$APPLOCALDATA/*", "$APPCACHE", "$APPCACHE/*", "$APPLOG",    "$APPLOG/*"};
    context.grants = grants;
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto calls = fuzz::read_calls(std::string_view(reinterpret_cast<const char*>(data), size), 8);
    if (calls.empty()) return 0;
    const fs::path outside = outside_folder();
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::fs_plugin()};
    platform::headless::TestApp app(std::move(options), context_with_file_scope());
    FUZZ_CHECK(app.started().ok(), "the application did not start");
    auto& backend = app.backend();
    for (const auto& call : calls) fuzz::checked_call(backend, "main", "fs:" + call.operation, call.args);
    backend.drain();
    app.stop();
    FUZZ_CHECK(outside_intact(outside), "a call touched a folder outside the application's folders");
    return 0;
}
