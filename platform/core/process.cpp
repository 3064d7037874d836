// The program's own process: what it was started with, and starting it again in place.

#include "platform/process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// Filled by set_program_arguments and read from any thread under the mutex. The optional tells
// "never recorded" apart from a recorded empty list.
struct StartRecord {
    std::mutex mutex;
    std::optional<std::vector<std::string>> arguments;
    std::filesystem::path executable;
};

// A function-local static is built on first use, so the record is ready whatever the order of
// static initialization.
StartRecord& start_record() {
    static StartRecord record;
    return record;
}

// Only marks the wish to restart; run_requested_restart acts on it.
std::atomic<bool> restart_wanted{false};

// The kernel names a replaced executable "<path> (deleted)"; the path itself is what holds the
// program now.
std::filesystem::path running_executable() {
    std::error_code error;
    auto target = std::filesystem::read_symlink("/proc/self/exe", error);
    // A failed read gives an empty path, which run_requested_restart refuses.
    if (error) return {};
    std::string text = target.string();
    const std::string deleted = " (deleted)";
    // "/usr/bin/app (deleted)" becomes "/usr/bin/app". The size check leaves a path that is
    // exactly " (deleted)" untouched.
    if (text.size() > deleted.size() && text.ends_with(deleted)) text.resize(text.size() - deleted.size());
    return text;
}

std::vector<std::string> kernel_command_line() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // The file is NUL-separated. "app\0--x\0" gives {"app", "--x"}, and the trailing NUL adds no
    // empty entry. "a\0\0b\0" keeps the empty argument between a and b.
    while (start < text.size()) {
        auto end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// The new start must not inherit the old one's descriptors: an instance lock or a listening
// socket kept open across exec would make the new start find "another" instance running.
void close_descriptors_on_exec() {
#ifdef CLOSE_RANGE_CLOEXEC
    // Marks every descriptor from 3 upward, leaving the standard input, output and error streams
    // open. If the call fails, the loop below does the same one descriptor at a time.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    DIR* directory = ::opendir("/proc/self/fd");
    if (!directory) return;
    while (dirent* entry = ::readdir(directory)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", since they are not numbers, and descriptors 0 to 2.
        if (end == entry->d_name || *end != '\0' || fd < 3) continue;
        int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        // Descriptors are only marked, not closed, so they stay usable if execv fails.
        if (flags >= 0) ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(directory);
}

}  // namespace

void set_program_arguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Copying stops at the first null entry, even when argc counts more.
    for (int i = 0; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
    auto& record = start_record();
    std::lock_guard lock(record.mutex);
    record.arguments = std::move(arguments);
    record.executable = running_executable();
}

std::vector<std::string> program_arguments() {
    auto& record = start_record();
    {
        std::lock_guard lock(record.mutex);
        // Falls back to the kernel's record when no arguments were ever set.
        if (record.arguments) return *record.arguments;
    }
    return kernel_command_line();
}

std::filesystem::path program_path() {
    auto& record = start_record();
    {
        std::lock_guard lock(record.mutex);
        if (!record.executable.empty()) return record.executable;
    }
    return running_executable();
}

void request_restart() { restart_wanted = true; }

bool restart_requested() { return restart_wanted; }

Status run_requested_restart() {
    // Without a request this does nothing and reports success.
    if (!restart_wanted) return Status::success();
    auto path = program_path();
    if (path.empty()) return make_error("cannot start the program again: its executable is unknown");
    auto arguments = program_arguments();
    // An empty argument list still gets an argv[0]: the executable's path.
    if (arguments.empty()) arguments.push_back(path.string());
    std::vector<char*> argv;
    // The pointers point into `arguments`, which outlives the execv call.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Buffered output is flushed first, because exec discards the stdio buffers.
    std::fflush(nullptr);
    close_descriptors_on_exec();
    ::execv(path.c_str(), argv.data());
    // execv returns only when it fails, so errno holds the reason.
    return make_error("cannot start the program again from " + path.string() + ": " + std::strerror(errno));
}

}  // namespace platform
