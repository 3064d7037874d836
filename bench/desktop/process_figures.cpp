/*
 * Reads what the kernel reports under /proc for a process and its descendants: parent links from
 * each stat file give the tree, stat fields give start and CPU ticks, smaps_rollup gives memory
 * totals and smaps gives them by mapping kind. stat_fields and field underlie process_tree,
 * start_ticks and cpu_seconds, and mapping_kind underlies memory_parts. A process that is gone
 * yields an empty field list, so the stat-based figures come back as -1. No state is kept between
 * calls.
 */
#include "process_figures.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {

namespace fs = std::filesystem;

namespace {

// The fields of /proc/<pid>/stat after the name, which may hold spaces and parentheses.
std::vector<std::string> stat_fields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last ')' is used because the name may itself hold one: for "12 (a) b) S 1 …" the rest
    // starts at "S"; the +2 skips ") ".
    auto close_paren = text.rfind(')');
    if (close_paren == std::string::npos) return {};
    std::istringstream rest(text.substr(close_paren + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;  // fields[0] is the state (field 3 of proc(5))
}

long long field(const std::vector<std::string>& fields, int number) {  // as proc(5) numbers them
    // Field 14 is index 11; a number below 3 wraps to a huge index and gives -1, as does a field
    // past the end.
    const std::size_t at = static_cast<std::size_t>(number - 3);
    return at < fields.size() ? std::stoll(fields[at]) : -1;
}

// The kind of what a mapping of /proc/<pid>/smaps holds, by its path ("" for anonymous memory).
std::string mapping_kind(const std::string& path) {
    const auto has = [&](const char* part) { return path.find(part) != std::string::npos; };
    // Empty paths and bracketed names such as "[heap]" or "[stack]" count as anonymous. The tests
    // run in order and the first match wins.
    if (path.empty() || path[0] == '[') return "anonymous heaps";
    if (has("/memfd:") || has("/dev/shm/") || has("SYSV")) return "shared memory";
    if (has("/dri/") || has("libLLVM") || has("libEGL") || has("libGL") || has("libgbm") || has("libepoxy") ||
        has("libz3") || has("libdrm") || has("libvulkan") || has("libglapi"))
        return "graphics driver";
    if (has("libwebkit2gtk") || has("libjavascriptcoregtk")) return "WebKit libraries";
    if (has("/fonts/") || has("fontconfig")) return "fonts";
    return "other libraries, files";
}

}  // namespace

std::vector<pid_t> process_tree(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Entries such as "self" or "sys" are not processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        // fields[1] is the parent pid (field 4); a process gone since the listing leaves no entry.
        if (auto fields = stat_fields(pid); fields.size() > 1) parents.emplace_back(pid, std::stoi(fields[1]));
    }
    // Breadth-first: the vector grows while it is walked by index, so grandchildren are found too.
    // The parent list is read once, so a process started after the scan is missed. The root is
    // kept even when gone.
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

std::string process_name(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "?" : name;
}

long long start_ticks(pid_t pid) { return field(stat_fields(pid), 22); }

double cpu_seconds(pid_t pid) {
    const auto fields = stat_fields(pid);
    const long long user = field(fields, 14), system = field(fields, 15);
    if (user < 0 || system < 0) return -1;
    // Example: 250 ticks at 100 ticks a second give 2.5 s.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<pid_t> web_processes(const std::vector<pid_t>& processes) {
    std::vector<pid_t> web;
    for (pid_t pid : processes)
        if (process_name(pid) == "WebKitWebProces") web.push_back(pid);  // comm keeps 15 characters
    // Each comparison reads stat again; a process gone meanwhile has -1 and sorts first.
    std::sort(web.begin(), web.end(), [](pid_t a, pid_t b) { return start_ticks(a) < start_ticks(b); });
    return web;
}

Memory memory_of(pid_t pid) {
    Memory memory;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    long private_clean = -1, private_dirty = -1;
    for (std::string line; std::getline(rollup, line);) {
        // std::stol skips the blanks and stops at " kB": "Pss:    1234 kB" gives 1234.
        auto value = [&](const char* key) { return std::stol(line.substr(std::string(key).size())); };
        if (line.rfind("Pss:", 0) == 0) memory.pss_kb = value("Pss:");
        else if (line.rfind("Pss_Anon:", 0) == 0) memory.pss_anon_kb = value("Pss_Anon:");
        else if (line.rfind("Private_Clean:", 0) == 0) private_clean = value("Private_Clean:");
        else if (line.rfind("Private_Dirty:", 0) == 0) private_dirty = value("Private_Dirty:");
    }
    // USS stays -1 unless both private lines were found.
    if (private_clean >= 0 && private_dirty >= 0) memory.uss_kb = private_clean + private_dirty;
    return memory;
}

std::vector<MemoryPart> memory_parts(pid_t pid) {
    std::vector<MemoryPart> parts;
    // These six names are exactly those mapping_kind returns, so the find_if below always finds a
    // part.
    for (const char* kind : {"anonymous heaps", "graphics driver", "WebKit libraries", "other libraries, files", "fonts",
                             "shared memory"})
        parts.push_back(MemoryPart{kind});
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    MemoryPart* part = nullptr;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's first line: "start-end perms offset device inode [path]"; its fields follow
        // as "Name:   value kB".
        const auto colon = line.find(':');
        // A header's first colon lies in its device field, after a space; a field line's colon
        // comes before any space.
        const bool field_line = colon != std::string::npos && colon < line.find(' ');
        if (!field_line) {
            std::istringstream words(line);
            std::string word, path;
            // Skips address range, permissions, offset, device and inode; the rest, possibly with
            // spaces, or empty, is the path.
            for (int i = 0; i < 5; ++i) words >> word;
            std::getline(words >> std::ws, path);
            const std::string kind = mapping_kind(path);
            part = &*std::find_if(parts.begin(), parts.end(), [&](const MemoryPart& p) { return p.kind == kind; });
        } else if (part && line.rfind("Pss:", 0) == 0) {
            // The "Pss:" prefix does not match "Pss_Anon:" or "Pss_Dirty:", so only the total is
            // added.
            part->pss_kb += std::stol(line.substr(4));
        } else if (part && line.rfind("Anonymous:", 0) == 0) {
            part->anonymous_kb += std::stol(line.substr(10));
        }
    }
    return parts;
}

}  // namespace bench
