// The notification plug-in's operations as a site calls them: any arguments for any of its
// operations, from a remote page of a fresh headless application that has no notification
// service (so a call that would reach the desktop is answered with the service's absence). Every
// call must be answered once, with a reason when refused, and what the plug-in keeps for the
// page stays within its caps.
//
// Inputs: calls as plugin_call.hpp reads them, without the "notification:" prefix:
//   register_action_types {"types":[{"id":"t","actions":[{"id":"a","title":"A"}]}]}

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../fuzz_check.hpp"
#include "../plugin_call.hpp"
#include "notification/channel_book.hpp"
#include "platform/url.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"
#include "plugins/plugins.hpp"

namespace {

bool no_session_bus() {
    static const bool done = ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenda-fuzz-bus", 1) == 0;
    return done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto calls = fuzz::read_calls(std::string_view(reinterpret_cast<const char*>(data), size));
    if (calls.empty()) return 0;
    fuzz::private_home();
    no_session_bus();

    platform::headless::TestApp::Options options;
    options.plugins = {plugins::notification_plugin()};
    platform::headless::TestApp app(std::move(options), platform::headless::test_context());
    FUZZ_CHECK(app.started().ok(), "the application did not start");
    auto handle = app.started();
    auto window = platform::find_window(*handle, "main");
    FUZZ_CHECK(window.has_value(), "no window \"main\"");
    platform::ChildWebviewOptions site;
    site.label = "site";
    site.address = *platform::Url::parse("https://example.com/news");
    FUZZ_CHECK(platform::add_child_webview(*window, site).ok(), "the site's web view was not made");

    auto& backend = app.backend();
    for (const auto& call : calls) fuzz::checked_call(backend, "site", "notification:" + call.operation, call.args);
    const auto channels = fuzz::checked_call(backend, "site", "notification:list_channels", platform::Json::object());
    FUZZ_CHECK(channels.resolved && channels.value.is_array(), "list_channels did not answer a list");
    FUZZ_CHECK(channels.value.size() <= plugins::notification::ChannelBook::max_channels, "more channels than the cap");
    backend.drain();
    app.stop();
    return 0;
}
