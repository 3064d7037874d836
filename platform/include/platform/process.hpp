#pragma once
// The program's own process: the arguments and executable it was started with, and running
// it again. A relaunch replaces the process image once the event loop has ended, so the new
// start finds no running instance and inherits none of the old one's open files.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.hpp"

namespace platform {

// Records the arguments of main and the path of the running executable. Called once by main,
// before anything else; later calls replace the record.
void set_program_arguments(int argc, const char* const* argv);

// The arguments recorded at start (argv[0] first); without a record, the kernel's copy of the
// command line.
std::vector<std::string> program_arguments();

// The executable the program was started from, as recorded at start. The file at this path may
// since have been replaced by an update; that new file is what a relaunch runs.
std::filesystem::path program_path();

// Asks for the program to be started again, with the same arguments, once the event loop ends.
void request_restart();
bool restart_requested();

// Replaces this process with a new start of program_path() with program_arguments(), when a
// relaunch was requested. Returns only when none was requested, or with the reason the new
// start failed. Called by main after the event loop has ended.
Status run_requested_restart();

}  // namespace platform
