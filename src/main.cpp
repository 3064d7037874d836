#include <cstdio>

#include "start/app_main.hpp"
#include "platform/process.hpp"

int main(int argc, char** argv) {
    // Recorded first, so that a relaunch (the tray's Restart, an installed update) starts the
    // program again exactly as it was started.
    platform::set_program_arguments(argc, argv);
    int code = quenda::app_main();
    if (auto restarted = platform::run_requested_restart(); !restarted)
        std::fprintf(stderr, "Error: %s\n", restarted.error().c_str());
    return code;
}
