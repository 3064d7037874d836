// A page's message to the command bridge, from its text to its answer: the message reader, then
// the call in a fresh headless application with the program's own commands (and so the reader
// of the Webview record) and the plug-ins whose calls touch nothing outside the process. Every
// call must be answered exactly once (a second answer ends the run, and so does none within ten
// seconds), and no value nested beyond the limit may get in.
//
// Inputs are message texts as the page library posts them, with the token "fuzz":
//   {"t":"fuzz","c":"init_remote_webview","a":"{\"webview\":[...],\"group\":\"g\",\"enableAccountMulti\":true}"}

#include <cstdint>
#include <string>

#include "../fuzz_check.hpp"
#include "../plugin_call.hpp"
#include "core/page_message.hpp"
#include "headless/headless.hpp"
#include "commands/commands.hpp"
#include "platform/global_shortcut.hpp"
#include "plugins/plugins.hpp"

namespace {

constexpr const char* token = "fuzz";

platform::headless::TestApp::Options options() {
    platform::headless::TestApp::Options made;
    made.command_handler = quenda::dispatch_command;
    made.plugins = {plugins::clipboard_plugin(), plugins::os_plugin(), plugins::window_decoration_plugin()};
    if (auto shortcuts = plugins::register_global_shortcut({}, nullptr)) made.plugins.push_back(*shortcuts);
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto message = platform::detail::read_page_message(text, token);
    if (!message) {
        FUZZ_CHECK(!message.error().empty(), "a message refused without a reason");
        return 0;
    }
    if (const auto* args = std::get_if<platform::Json>(&message->payload))
        FUZZ_CHECK(fuzz::json_depth(*args) <= platform::max_json_depth, "arguments nested too deeply got in");

    fuzz::private_home();
    platform::headless::TestApp app(options(), platform::headless::test_context());
    FUZZ_CHECK(app.started().ok(), "the application did not start");
    auto& backend = app.backend();
    auto answer = std::holds_alternative<platform::RawBytes>(message->payload)
                      ? backend.call_from_page_bytes("main", message->command, std::get<platform::RawBytes>(message->payload))
                      : backend.call_from_page("main", message->command, std::get<platform::Json>(message->payload));
    FUZZ_CHECK(answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready, "a call was never answered");
    const auto got = answer.get();
    FUZZ_CHECK(got.answer.resolved || !got.answer.message.empty(), "a call was refused without a reason");
    // What the page would get back must be writable as JSON text.
    (void)got.answer.value.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
    // Tasks the call started (a window being built) finish before the application goes.
    backend.drain();
    app.stop();
    return 0;
}
