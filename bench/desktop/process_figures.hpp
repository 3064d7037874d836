#pragma once
// What the kernel knows of a program and its helper processes (WebKit's web and network
// processes): the process tree, CPU time and memory, read from /proc.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// The process and all its descendants, the process first.
std::vector<pid_t> process_tree(pid_t root);

// The process's short name ("WebKitWebProcess", ...), or "?".
std::string process_name(pid_t pid);

// When the process started, in clock ticks since boot; -1 when it is gone.
long long start_ticks(pid_t pid);

// The CPU time (user and system) the process has used so far, all its threads; -1 when gone.
double cpu_seconds(pid_t pid);

// The WebKit web processes among `processes`, oldest first.
std::vector<pid_t> web_processes(const std::vector<pid_t>& processes);

struct Memory {
    long pss_kb = -1;       // proportional set size
    long pss_anon_kb = -1;  // its anonymous part
    long uss_kb = -1;       // unique: private clean and dirty pages
};
Memory memory_of(pid_t pid);

// The process's memory by what its mappings hold, in a fixed order: the anonymous heaps
// (JavaScript, DOM, style, malloc, JIT code), the graphics driver (Mesa and its LLVM, loaded by
// every WebKit web process, composited or not), WebKit's own libraries, other libraries and
// files, fonts, shared memory. PSS and the anonymous pages (copy-on-write pages of a library
// count there too) of each; the parts add up to `memory_of`'s PSS.
struct MemoryPart {
    std::string kind;
    long pss_kb = 0;
    long anonymous_kb = 0;
};
std::vector<MemoryPart> memory_parts(pid_t pid);

}  // namespace bench
