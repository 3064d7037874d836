/*
 * Starts a headless test application with only the notification plug-in; its own command handler
 * counts each call through a shared counter and answers "handled".
 */
#include "notification_app.hpp"

#include "plugins/plugins.hpp"

namespace notification_tests {

NotificationApp::NotificationApp() {
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::notification_plugin()};
    options.command_handler = [count = app_commands_](platform::Call& call) {
        ++*count;
        platform::resolve_call(std::move(call), "handled");
        return true;
    };
    start(std::move(options), platform::headless::test_context());
}

}  // namespace notification_tests
