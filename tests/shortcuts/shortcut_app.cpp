/*
 * Fixture helpers for the shortcut tests. start() builds a headless TestApp whose setup hook
 * registers the global-shortcut plug-in, either with a recording handler or through the host's
 * setup_app, and it applies the program's grant table to page calls. Page-side helpers all go
 * through the backend: register_from listens and then calls "global-shortcut:register",
 * press_and_release injects both states, and the report readers drain the backend before looking.
 * reports_ is written by the handler and read by the test, both under reports_mutex_.
 */
#include "shortcut_app.hpp"

#include "config/app_config.hpp"
#include "base/app_handle_slot.hpp"
#include "start/setup.hpp"
#include "platform/plugin.hpp"
#include "devtools/devtools_shortcut.hpp"
#include "plugins/plugins.hpp"
#include "test_support/page_app.hpp"

namespace shortcut_test {

using platform::ShortcutState;

void PrintTo(const HandlerReport& report, std::ostream* out) {
    *out << report.shortcut << (report.state == ShortcutState::pressed ? " pressed" : " released") << " #" << report.id;
}

platform::Shortcut shortcut(const std::string& text) {
    auto parsed = platform::parse_shortcut(text);
    EXPECT_TRUE(parsed) << text;
    // A failed parse records a test failure and returns a default Shortcut, so the caller can go
    // on.
    return parsed ? *parsed : platform::Shortcut{};
}

platform::Json report(const std::string& text, const std::string& canonical, const char* state) {
    // The id comes from the canonical text and "shortcut" keeps the page's spelling, matching the
    // payload a page receives.
    return {{"shortcut", text}, {"id", shortcut(canonical).id()}, {"state", state}};
}

void ShortcutApp::start(platform::headless::TestApp::Options options, bool host_setup) {
    if (host_setup) {
        // The slot is held by a shared pointer captured in the hook, so it lives as long as the
        // hook, beyond this call.
        auto slot = std::make_shared<quenda::AppHandleSlot>();
        options.setup_hook = [slot](const platform::AppHandle& app) { return quenda::setup_app(app, *slot); };
    } else {
        options.setup_hook = [this](const platform::AppHandle& app) -> platform::Status {
            auto plugin = plugins::register_global_shortcut(
                {"Control+Shift+I"}, [this](const platform::AppHandle& app, const platform::Shortcut& shortcut,
                                            const platform::ShortcutEvent& event) {
                    {
                        std::lock_guard lock(reports_mutex_);
                        // The report is recorded before it is handed to the developer-tools
                        // handler, and the lock is released first.
                        reports_.push_back({shortcut.text(), event.state, event.id, backend().on_loop_thread()});
                    }
                    quenda::on_devtools_shortcut(app, shortcut, event);
                });
            // A plug-in that cannot be built makes setup fail, so started() fails the assertion
            // below.
            if (!plugin) return platform::make_error(plugin.error());
            return platform::register_plugin(app, *plugin);
        };
    }
    auto context = platform::headless::test_context();
    context.grants = quenda::grant_table();
    app_ = std::make_unique<platform::headless::TestApp>(std::move(options), std::move(context));
    auto handle = app_->started();
    ASSERT_TRUE(handle) << handle.error();
    handle_ = *handle;
}

platform::CallAnswer ShortcutApp::call(const std::string& operation, platform::Json args, const std::string& webview) {
    return test_support::page_call(backend(), "global-shortcut:" + operation, std::move(args), webview).answer;
}

platform::CallAnswer ShortcutApp::register_from(const std::string& webview, platform::Json shortcuts,
                                                const std::string& channel) {
    // The listener, without a target, is added before the register call, as the page library does.
    backend().listen(webview, "global-shortcut-" + channel, std::nullopt);
    return call("register", {{"shortcuts", std::move(shortcuts)}, {"handler", channel}}, webview);
}

void ShortcutApp::press_and_release(const std::string& text) {
    backend().press_shortcut(shortcut(text), ShortcutState::pressed);
    backend().press_shortcut(shortcut(text), ShortcutState::released);
}

std::vector<platform::Json> ShortcutApp::page_reports(const std::string& webview, const std::string& channel) {
    // Draining first delivers queued events before the backend's received list is read.
    backend().drain();
    std::vector<platform::Json> payloads;
    for (const auto& event : backend().received_events())
        if (event.webview_label == webview && event.event == "global-shortcut-" + channel) payloads.push_back(event.payload);
    return payloads;
}

std::vector<HandlerReport> ShortcutApp::handler_reports() {
    backend().drain();
    std::lock_guard lock(reports_mutex_);
    // A copy is returned under the lock, so the test never reads while the handler writes.
    return reports_;
}

std::string ShortcutApp::open_toolbar_page(const std::string& window_label) {
    return test_support::add_toolbar_window(handle_, window_label);
}

}  // namespace shortcut_test
