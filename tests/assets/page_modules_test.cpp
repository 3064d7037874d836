// The plug-in page modules, run under Node with and without the global bridge object.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "assets/asset_table.hpp"
#include "platform/json.hpp"

namespace {

// One row per page module, in the order plugin_page_modules returns them. The test pairs rows and
// modules by index, so adding or reordering a module means editing this table to match.
struct Expected {
    const char* plugin;    // the prefix of its operation keys
    const char* property;  // its object on window.__QUENDA__
    const char* sample;    // one operation, called with its camelCase name
};

// The operation prefix keeps the hyphenated plug-in name, while the window property is its
// camelCase form, as the global-shortcut and window-state rows show.
constexpr Expected kModules[] = {
    {"autostart", "autostart", "is_enabled"},
    {"clipboard", "clipboard", "read_text"},
    {"dialog", "dialog", "open"},
    {"fs", "fs", "read_text_file"},
    {"global-shortcut", "globalShortcut", "unregister_all"},
    {"http", "http", "fetch_send"},
    {"notification", "notification", "is_permission_granted"},
    {"os", "os", "platform"},
    {"process", "process", "restart"},
    {"shell", "shell", "open"},
    {"store", "store", "create_store"},
    {"updater", "updater", "download_and_install"},
    {"window-state", "windowState", "restore_state"},
};

// Writes the module to a temporary file named after the process id, runs the harness script on it
// under node and returns everything the harness printed to standard output.
std::string run_harness(const std::string& module) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quenda-page-module-" + std::to_string(::getpid()) + ".js");
    std::ofstream(file, std::ios::binary) << module;
    const std::string command = "node " QUENDA_PAGE_MODULE_HARNESS " " + file.string();
    // If popen fails the pointer is null, so the read loop is skipped and the empty output then
    // fails the JSON check in the test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    // Closing the pipe waits for node to exit, so the file is removed only after the harness has
    // read it.
    pipe.reset();
    std::filesystem::remove(file);
    return out;
}

TEST(PluginPageModules, AttachOnePluginEachInOrderOnlyWhenTheBridgeIsPresent) {
    const auto modules = quenda::plugin_page_modules();
    ASSERT_EQ(modules.size(), std::size(kModules));
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const Expected& want = kModules[i];
        SCOPED_TRACE(want.plugin);
        const std::string out = run_harness(modules[i]);
        // Parsing without exceptions: invalid output yields a discarded value, which the next
        // assertion reports together with the raw text.
        const auto result = platform::Json::parse(out, nullptr, false);
        ASSERT_FALSE(result.is_discarded()) << "harness output: " << out;

        EXPECT_TRUE(result["without"].empty()) << "a page without the bridge must stay untouched";
        ASSERT_EQ(result["attached"], platform::Json::array({want.property}));

        const auto& calls = result["calls"];
        ASSERT_FALSE(calls.empty());
        bool sample_called = false;
        for (const auto& call : calls) {
            // Each recorded call is a pair of the operation key and the argument object passed to
            // the bridge.
            const std::string command = call[0];
            EXPECT_TRUE(command.starts_with(std::string(want.plugin) + ":")) << command;
            sample_called |= command == std::string(want.plugin) + ":" + want.sample;
            EXPECT_TRUE(call[1].is_object()) << command;
        }
        EXPECT_TRUE(sample_called) << want.sample;
        // Arguments reach the bridge unchanged; no arguments become an empty object.
        EXPECT_TRUE(calls[0][1].contains("probe"));
        EXPECT_TRUE(calls[1][1].empty());
    }
}

}  // namespace
