#pragma once
// What a program under test and its child processes are doing at one moment, in a few lines of
// text for a failure message: a page call that never comes back then says whether the program
// spins, waits in the kernel or has lost a process, and where its main thread is.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "web_processes.hpp"

namespace e2e {

namespace snapshot_detail {

inline std::string read_first_line(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// "name pid state ticks" of each thread with CPU time or not asleep, then the main thread's
// kernel wait.
inline std::string describe_process(pid_t pid) {
    std::string name;
    const auto fields = stat_after_name(pid, &name);
    if (fields.size() < 14) return "  " + std::to_string(pid) + ": gone\n";
    std::string text = "  " + name + " " + std::to_string(pid) + " " + fields[0] + ", waiting in " +
                       read_first_line("/proc/" + std::to_string(pid) + "/wchan") + "; threads (state, CPU ticks):";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string thread;
        const auto thread_fields = stat_after_name((entry.path() / "stat").string(), &thread);
        if (thread_fields.size() < 14) continue;
        // Fields after the name: state first, user and system time the 12th and 13th.
        const unsigned long long ticks = std::stoull(thread_fields[11]) + std::stoull(thread_fields[12]);
        if (ticks == 0 && thread_fields[0] == "S") continue;
        text += " " + thread + "(" + thread_fields[0] + "," + std::to_string(ticks) + ")";
    }
    return text + "\n";
}

// The stack of the program's main thread (where its event loop runs; gdb attached to a process
// starts in it), from gdb when the machine has it; taken once per program, as the attach stops
// the program for a moment.
inline std::string main_thread_stack(pid_t program) {
    static std::mutex mutex;
    static std::set<pid_t> traced;
    {
        std::lock_guard lock(mutex);
        if (!traced.insert(program).second) return {};
    }
    if (!std::filesystem::exists("/usr/bin/gdb")) return {};
    const std::string command = "timeout 30 /usr/bin/gdb -p " + std::to_string(program) +
                                " -batch -nx -ex 'bt 30' 2>/dev/null";
    FILE* gdb = ::popen(command.c_str(), "r");
    if (!gdb) return {};
    std::string stack;
    char line[4096];
    while (std::fgets(line, sizeof line, gdb))
        if (line[0] == '#') stack += std::string("    ") + line;
    ::pclose(gdb);
    return stack.empty() ? std::string() : "  its main thread:\n" + stack;
}

}  // namespace snapshot_detail

inline std::string describe_program(pid_t program) {
    if (program <= 0) return "no program\n";
    std::string text = snapshot_detail::describe_process(program) + snapshot_detail::main_thread_stack(program);
    for (pid_t child : children_of(program)) text += snapshot_detail::describe_process(child);
    return text;
}

}  // namespace e2e
