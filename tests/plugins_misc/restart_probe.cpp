// A tiny program for the relaunch test. Every start appends one line to the log named by
// QUENDA_RESTART_LOG: its arguments, and whether descriptor QUENDA_RESTART_FD (left open by the
// first start) is still open. The first start runs an application whose page asks the process
// plug-in to restart, then relaunches as the program's main does; the second start just ends.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "headless/headless.hpp"
#include "platform/process.hpp"
#include "plugins/plugins.hpp"

int main(int argc, char** argv) {
    platform::set_program_arguments(argc, argv);
    const char* log_path = std::getenv("QUENDA_RESTART_LOG");
    if (!log_path) return 2;

    std::string line;
    for (const auto& argument : platform::program_arguments()) line += "[" + argument + "]";
    const char* fd_text = std::getenv("QUENDA_RESTART_FD");
    if (fd_text) line += ::fcntl(std::atoi(fd_text), F_GETFD) >= 0 ? " fd-open" : " fd-closed";
    std::ofstream(log_path, std::ios::app) << line << "\n";
    if (fd_text) return 0;  // the second start

    // A descriptor without close-on-exec, such as an instance lock might be.
    int kept = ::open("/dev/null", O_RDONLY);
    ::setenv("QUENDA_RESTART_FD", std::to_string(kept).c_str(), 1);

    platform::headless::TestApp::Options options;
    options.plugins = {plugins::process_plugin()};
    platform::headless::TestApp app(options, platform::headless::test_context());
    if (!app.started()) return 3;
    auto answer = app.backend().call_from_page("main", "process:restart", platform::Json::object());
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready || !answer.get().answer.resolved) return 4;
    auto finished = app.finished(std::chrono::seconds(20));
    if (!finished || !finished->ok() || finished->value() != 0) return 5;

    auto restarted = platform::run_requested_restart();
    if (restarted) {
        std::cerr << "no relaunch was requested\n";
        return 7;
    }
    std::cerr << "relaunch failed: " << restarted.error() << "\n";
    return 6;
}
