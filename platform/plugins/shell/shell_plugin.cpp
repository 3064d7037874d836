// The shell plug-in: `open` shows a web page or a mail address in the user's default program
// through xdg-open. The address goes to xdg-open as one argument of an argument vector, never
// through a shell, and only http, https and mailto addresses go at all (open_address.hpp).

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "open_address.hpp"
#include "platform/call_handoff.hpp"
#include "plugins/plugins.hpp"

extern char** environ;

namespace plugins {

namespace {

// xdg-open normally hands the address over and ends at once; its exit status tells whether
// that worked. Some desktops keep it running while the program it started runs: then the
// open has succeeded as far as anyone can tell, and the answer does not wait any longer.
constexpr auto opener_grace = std::chrono::seconds(5);

void open_with_xdg_open(platform::Call call, std::string address) {
    const char* program = "xdg-open";
    std::vector<char*> argv{const_cast<char*>(program), address.data(), nullptr};
    pid_t pid = 0;
    int spawned = ::posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        platform::reject_call(std::move(call), std::string("could not start xdg-open: ") + std::strerror(spawned));
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + opener_grace;
    int status = 0;
    while (true) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            platform::resolve_call(std::move(call), nullptr);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            platform::resolve_call(std::move(call), nullptr);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        platform::resolve_call(std::move(call), nullptr);
    } else if (WIFEXITED(status)) {
        platform::reject_call(std::move(call), "xdg-open could not open " + address + " (exit status " +
                                                   std::to_string(WEXITSTATUS(status)) + ")");
    } else {
        platform::reject_call(std::move(call), "xdg-open ended abnormally while opening " + address);
    }
}

class ShellPlugin : public platform::Plugin {
public:
    std::string name() const override { return "shell"; }

    bool handle_call(const std::string& operation, platform::Call& call) override {
        if (operation != "open") return false;
        auto path = platform::value_or_reject(call, platform::read_call_arg<std::string>(call, "path"));
        if (!path) return true;
        // Choosing the program that opens the address is not offered to pages.
        if (auto with = platform::find_call_arg(call, "with");
            std::holds_alternative<const platform::Json*>(with) && !std::get<const platform::Json*>(with)->is_null()) {
            platform::reject_call(std::move(call), "refused to open: pages may not name the program that opens an address");
            return true;
        }
        auto address = openable_address(*path);
        if (!address) {
            platform::reject_call(std::move(call), address.error());
            return true;
        }
        platform::hand_over_call(std::move(call), platform::spawn_blocking_task,
                                 [address = std::move(*address)](platform::Call call) {
                                     open_with_xdg_open(std::move(call), address);
                                 });
        return true;
    }
};

}  // namespace

platform::PluginPtr shell_plugin() { return std::make_shared<ShellPlugin>(); }

}  // namespace plugins
