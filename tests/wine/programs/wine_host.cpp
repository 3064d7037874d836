// The native host on Windows as far as it is built here: the single-instance plug-in's Windows
// form with the host's on_second_instance, the host's setup hook (and with it the input
// listener on low-level hooks) and its commands, on the headless window backend whose system
// part is the real Windows one: hooks, screen metrics, DPI awareness. The Wine tests drive it
// through its standard streams. It writes, one line each:
//   "ready"                              once it runs as an instance of its own
//   "hook: keyboard", "hook: mouse"      for each low-level hook installed
//   "received <web view> <event> <payload>"  for each event that a page received
//   the host's own lines (the second-start report, "Error: ...")
//   "main: <operations>"                 after each second start: what window "main" went through
// and reads commands, one a line: "call <command>" calls the command from the main page and
// writes "answer <command> <JSON>" (or "rejected <command> <text>"). It ends when its standard
// input closes.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "core/app_state.hpp"
#include "headless/headless.hpp"
#include "commands/commands.hpp"
#include "base/diagnostics.hpp"
#include "start/second_instance.hpp"
#include "start/setup.hpp"
#include "plugins/plugins.hpp"
#include "win32/low_level_hooks.hpp"
#include "win32/screen_metrics.hpp"

namespace {

using platform::headless::HeadlessBackend;

// Windows and web views in memory; the system input and the screen are the real ones.
class WindowsInputBackend : public HeadlessBackend {
public:
    platform::Status start(platform::detail::AppState& app) override {
        // As the window shell does, before anything asks for a size.
        platform::win32::make_process_dpi_aware();
        return HeadlessBackend::start(app);
    }

    platform::PhysicalSize primary_screen_size() override { return platform::win32::primary_screen_size(); }

    platform::Status install_input_hook(platform::InputHook hook) override {
        auto installed = platform::win32::install_low_level_hook(hook);
        if (installed) quenda::print_line(hook == platform::InputHook::mouse ? "hook: mouse" : "hook: keyboard");
        return installed;
    }

    void wait_for_input(const std::function<void(const platform::InputEvent&)>& deliver) override {
        platform::win32::wait_for_hooked_input(deliver);
    }

    // On the event-loop thread, like every delivery.
    void deliver_event(const platform::EventDelivery& delivery) override {
        HeadlessBackend::deliver_event(delivery);
        auto received = received_events();
        for (; written_ < received.size(); ++written_) {
            const auto& event = received[written_];
            quenda::print_line("received " + event.webview_label + " " + event.event + " " + event.payload.dump());
        }
    }

private:
    std::size_t written_ = 0;
};

void serve_commands(platform::AppHandle app, WindowsInputBackend* backend) {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.starts_with("call ")) continue;
        std::string command = line.substr(5);
        auto answer = backend->call_from_page("main", command, platform::Json::object()).get().answer;
        if (answer.resolved) quenda::print_line("answer " + command + " " + answer.value.dump());
        else quenda::print_line("rejected " + command + " " + answer.message);
    }
    platform::exit_app(app, 0);
}

}  // namespace

int main() {
    // The tests read bytes: no "\r" before each line end.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);

    auto owned = std::make_unique<WindowsInputBackend>();
    auto* backend = owned.get();
    // The main page listens without a target, as the pages of the interface do.
    backend->listen("main", "mouse_move", std::nullopt);
    backend->listen("main", "single-instance", std::nullopt);

    platform::AppBuilder builder(std::move(owned));
    platform::register_plugin(builder, plugins::single_instance_plugin([backend](const platform::AppHandle& app,
                                                                                 std::vector<std::string> args,
                                                                                 std::string cwd) {
        quenda::on_second_instance(app, std::move(args), std::move(cwd));
        std::string operations;
        auto window = backend->window("main");
        for (const auto& operation : window->operations) operations += operation + ",";
        quenda::print_line("main: " + operations);
    }));
    builder.set_command_handler(quenda::dispatch_command);
    builder.set_setup_hook([backend](const platform::AppHandle& app) {
        auto status = quenda::setup_app(app);
        quenda::print_line("ready");
        std::thread(serve_commands, app, backend).detach();
        return status;
    });
    auto ran = platform::run_event_loop(std::move(builder), platform::headless::test_context());
    if (!ran) {
        std::fprintf(stderr, "%s\n", ran.error().c_str());
        return 101;
    }
    // The command and hook threads are still alive, the hook thread waiting in the system: end
    // the process here, with what was written flushed, rather than run the static destructors
    // beside them.
    std::fflush(nullptr);
    ::ExitProcess(static_cast<UINT>(*ran));
}
