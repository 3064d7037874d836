#pragma once
// The WebKit web processes a program under test started, read from /proc: in the order they
// started, and each one's environment as it began.

#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// The fields of a stat file of /proc after the process or thread name (state first); empty once
// it is gone.
inline std::vector<std::string> stat_after_name(const std::string& path, std::string* name = nullptr) {
    std::ifstream stat(path);
    std::string text;
    if (!std::getline(stat, text)) return {};
    const auto open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return {};
    if (name) *name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

inline std::vector<std::string> stat_after_name(pid_t pid, std::string* name = nullptr) {
    return stat_after_name("/proc/" + std::to_string(pid) + "/stat", name);
}

// The child processes of `program`, earliest started first.
inline std::vector<pid_t> children_of(pid_t program) {
    struct Started {
        pid_t pid;
        unsigned long long ticks;
    };
    std::vector<Started> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string file = entry.path().filename();
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(file);
        const auto fields = stat_after_name(pid);
        // Fields after the name: state, parent, ..., start time (the 20th).
        if (fields.size() < 20 || std::stoi(fields[1]) != program) continue;
        found.push_back({pid, std::stoull(fields[19])});
    }
    std::sort(found.begin(), found.end(), [](const Started& a, const Started& b) { return a.ticks < b.ticks; });
    std::vector<pid_t> pids;
    for (const auto& started : found) pids.push_back(started.pid);
    return pids;
}

// The web processes among the children of `program`, earliest started first.
inline std::vector<pid_t> web_processes_of(pid_t program) {
    std::vector<pid_t> pids;
    for (pid_t pid : children_of(program)) {
        std::string name;
        if (!stat_after_name(pid, &name).empty() && name == "WebKitWebProces") pids.push_back(pid);
    }
    return pids;
}

// The entries ("NAME=value") of a process's environment that start with `prefix`.
inline std::vector<std::string> environment_of(pid_t pid, const std::string& prefix) {
    std::ifstream environ("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::vector<std::string> entries;
    for (std::string entry; std::getline(environ, entry, '\0');)
        if (entry.rfind(prefix, 0) == 0) entries.push_back(entry);
    return entries;
}

}  // namespace e2e
