// Memory of the program with window "main" alone and with 2 and 8 webapp windows open: PSS,
// anonymous PSS and USS of the host and its WebKit processes by kind, with a bare WebKitGTK
// window on the same display as the yardstick, and what each added webapp window costs. Under
// the own pages' web process, what its memory holds; below each count, the figures again once
// the program has rested a while. Printed, never asserted.
// Usage: memory_bench [webapp windows, such as 0,2,8]

#include <signal.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "process_figures.hpp"
#include "test_support/child_process.hpp"
#include "webapp_windows.hpp"

namespace {

using namespace e2e;

struct Kinds {
    bench::Memory host, own_pages, sites, network, total;
    pid_t own_pages_pid = 0;
};

void add(bench::Memory& sum, const bench::Memory& part) {
    sum.pss_kb += part.pss_kb;
    sum.pss_anon_kb += part.pss_anon_kb;
    sum.uss_kb += part.uss_kb;
}

bench::Memory zero() { return bench::Memory{0, 0, 0}; }

// The processes of a program by kind; the own pages share the web process started first.
Kinds measure(pid_t program) {
    Kinds kinds{zero(), zero(), zero(), zero(), zero()};
    const auto tree = bench::process_tree(program);
    const auto web = bench::web_processes(tree);
    if (!web.empty()) kinds.own_pages_pid = web[0];
    for (pid_t pid : tree) {
        const bench::Memory memory = bench::memory_of(pid);
        if (memory.pss_kb < 0) continue;
        bench::Memory& kind = pid == program                  ? kinds.host
                              : !web.empty() && pid == web[0] ? kinds.own_pages
                              : bench::process_name(pid) == "WebKitWebProces" ? kinds.sites
                                                                               : kinds.network;
        add(kind, memory);
        add(kinds.total, memory);
    }
    return kinds;
}

constexpr std::chrono::seconds resting_after{20};

void print_row(const char* name, const bench::Memory& memory) {
    std::printf("    %-22s %9.1f %9.1f %9.1f\n", name, memory.pss_kb / 1024.0, memory.pss_anon_kb / 1024.0,
                memory.uss_kb / 1024.0);
}

// Where the own pages' web process keeps its memory (PSS, anonymous pages), indented under it.
void print_parts(pid_t pid) {
    if (pid <= 0) return;
    for (const auto& part : bench::memory_parts(pid))
        std::printf("      %-22s %7.1f %9.1f\n", part.kind.c_str(), part.pss_kb / 1024.0, part.anonymous_kb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    std::vector<int> window_counts;
    for (std::istringstream counts(argc > 1 ? argv[1] : "0,2,8"); counts.good();) {
        std::string count;
        std::getline(counts, count, ',');
        if (!count.empty()) window_counts.push_back(std::max(0, std::atoi(count.c_str())));
    }
    LocalSite site;
    site.page("/site", "<!doctype html><body style='background:#fc3'>a site</body>");

    std::printf("memory in MiB (PSS, anonymous PSS, USS), settled, with webapp windows on a small local page:\n");
    std::map<int, Kinds> results;
    for (int windows : window_counts) {
        auto session = bench::start_interface_session();
        if (!session || !bench::open_webapp_windows(*session, site, "/site", windows)) continue;
        test_support::ChildProcess bare(
            {{"/bin/sh", "-c", "exec \"$0\" 2>&1", BENCH_BARE}, {{"DISPLAY", session->display()}, {"NO_AT_BRIDGE", "1"}}});
        bare.read_until("first-paint", std::chrono::seconds(30));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const Kinds kinds = measure(session->pid());
        const Kinds yardstick = measure(bare.pid());
        results[windows] = kinds;
        std::printf("  %d webapp window%s                  PSS  anon PSS       USS\n", windows, windows == 1 ? " " : "s");
        print_row("host", kinds.host);
        print_row("own pages' web process", kinds.own_pages);
        print_parts(kinds.own_pages_pid);
        print_row("sites' web processes", kinds.sites);
        print_row("network processes", kinds.network);
        print_row("total", kinds.total);
        print_row("bare WebKitGTK window", yardstick.total);
        // The start leaves garbage that WebKit's heaps give back to the system over the next
        // seconds on their own; what the program keeps while it rests in the tray is this.
        std::this_thread::sleep_for(resting_after);
        const Kinds resting = measure(session->pid());
        std::printf("    %lld s later, resting:\n", static_cast<long long>(resting_after.count()));
        print_row("own pages' web process", resting.own_pages);
        print_row("total", resting.total);
    }
    if (!results.count(0)) return 0;
    const Kinds& base = results[0];
    for (const auto& [windows, kinds] : results) {
        if (windows == 0) continue;
        const double n = windows;
        std::printf("each webapp window adds (from %d): %.1f MiB PSS, %.1f MiB USS in all; %.1f MiB PSS to the own "
                    "pages' web process (goal <= 8)\n",
                    windows, (kinds.total.pss_kb - base.total.pss_kb) / 1024.0 / n,
                    (kinds.total.uss_kb - base.total.uss_kb) / 1024.0 / n,
                    (kinds.own_pages.pss_kb - base.own_pages.pss_kb) / 1024.0 / n);
    }
    return 0;
}
