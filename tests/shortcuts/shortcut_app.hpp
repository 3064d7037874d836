#pragma once
// A headless application with the global-shortcut plug-in set up as the host does it: the
// start-up shortcut "Control+Shift+I" and a plug-in-wide handler that records every report
// and hands it on to the host's developer-tools handler. The program's own capability grants
// apply to the pages' calls.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "headless/headless.hpp"
#include "platform/global_shortcut.hpp"

namespace shortcut_test {

// One report as the plug-in-wide handler saw it.
struct HandlerReport {
    std::string shortcut;  // canonical text: "Alt+KeyF"
    platform::ShortcutState state;
    std::uint32_t id = 0;
    bool on_loop_thread = false;
    bool operator==(const HandlerReport& other) const {
        return shortcut == other.shortcut && state == other.state && id == other.id;
    }
};
void PrintTo(const HandlerReport& report, std::ostream* out);

class ShortcutApp : public testing::Test {
protected:
    // Starts with the recording handler; with `host_setup`, setup_app itself registers the
    // plug-in (its handler is then the host's own and records nothing here).
    void start(platform::headless::TestApp::Options options = {}, bool host_setup = false);

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }

    // A call of "global-shortcut:<operation>" from the page of `webview`.
    platform::CallAnswer call(const std::string& operation, platform::Json args, const std::string& webview = "main");
    // Registers from the page of `webview`, which listens to the reports of `channel` first
    // (without a target, as the page library does).
    platform::CallAnswer register_from(const std::string& webview, platform::Json shortcuts, const std::string& channel);

    // Presses and releases the combination, as the user would.
    void press_and_release(const std::string& text);
    // The payloads `webview` received on `channel`.
    std::vector<platform::Json> page_reports(const std::string& webview, const std::string& channel);
    std::vector<HandlerReport> handler_reports();
    bool devtools_open() { return backend().webview("main")->devtools_open; }
    // Opens a webapp window whose toolbar web view shows an own page; gives its label.
    std::string open_toolbar_page(const std::string& window_label);

    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
    std::mutex reports_mutex_;
    std::vector<HandlerReport> reports_;
};

platform::Shortcut shortcut(const std::string& text);
platform::Json report(const std::string& text, const std::string& canonical, const char* state);

}  // namespace shortcut_test
