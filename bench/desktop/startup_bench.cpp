// Start-up and memory figures of the desktop program, printed, never asserted.
//   1. Time from process start to the first drawn frame of the loaded main page: Quenda side by
//      side with a bare WebKitGTK window showing a static page from a custom scheme, a few
//      rounds each on one private X server; the medians and their ratio (goal: <= 1.3).
//   2. Proportional memory (PSS) of the host and its WebKit processes with window "main" and
//      two webapp windows open.
// Usage: startup_bench [rounds]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "desktop_session.hpp"
#include "first_paint.hpp"
#include "local_site.hpp"
#include "process_figures.hpp"

namespace {

using namespace e2e;
using bench::median;
using bench::time_to_first_paint;

Json webapp(const std::string& label, const std::string& url) {
    return {{"label", label}, {"title", label}, {"url", url}, {"icon", ""}, {"width", 375}, {"height", 667},
            {"x", 0}, {"y", 0}, {"is_top", false}, {"opacity", 100}, {"useragent", ""}, {"account_multi_label", ""}};
}

void report_memory() {
    LocalSite site;
    site.page("/one", "<!doctype html><body style='background:#fc3'>first site</body>");
    site.page("/two", "<!doctype html><body style='background:#3cf'>second site</body>");
    DesktopSession session({E2E_HOST, {}, {}});
    if (!session.started() || !session.wait_ready()) {
        std::printf("memory: the host did not start\n");
        return;
    }
    for (const auto& [label, path] : {std::pair{"one", "/one"}, std::pair{"two", "/two"}}) {
        Json args{{"webview", webapp(label, site.url(path))}, {"group", "bench"}, {"enableAccountMulti", false}};
        session.run("main", "return await window.__QUENDA__.invoke('init_remote_webview', " + args.dump() + ");");
    }
    // Both sites and both toolbar pages loaded, and a moment to settle.
    for (int attempt = 0; attempt < 100 && site.requests().size() < 2; ++attempt) std::this_thread::sleep_for(100ms);
    session.wait_until("qd-bench-one_toolbar", "return document.readyState === 'complete';");
    session.wait_until("qd-bench-two_toolbar", "return document.readyState === 'complete';");
    std::this_thread::sleep_for(2s);

    long total = 0;
    std::printf("memory with window \"main\" and two webapp windows open (PSS):\n");
    for (pid_t pid : bench::process_tree(session.pid())) {
        const bench::Memory memory = bench::memory_of(pid);
        if (memory.pss_kb < 0) continue;
        total += memory.pss_kb;
        std::printf("  %-24s pid %-7d %8.1f MiB\n", bench::process_name(pid).c_str(), pid, memory.pss_kb / 1024.0);
    }
    std::printf("  %-24s %20.1f MiB\n", "total", total / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    test_support::Xvfb x("1280x900x24");
    if (!x.ok()) {
        std::printf("no X server (Xvfb) could be started\n");
        return 1;
    }
    std::vector<double> quenda, bare;
    for (int round = 0; round < rounds; ++round) {
        // Alternating, so that both see the same warm caches.
        if (double ms = time_to_first_paint(BENCH_QUENDA, x.display()); ms >= 0) quenda.push_back(ms);
        if (double ms = time_to_first_paint(BENCH_BARE, x.display()); ms >= 0) bare.push_back(ms);
    }
    const double quenda_ms = median(quenda), bare_ms = median(bare);
    std::printf("first paint of the main page, median of %d rounds:\n", rounds);
    std::printf("  quenda                   %8.1f ms  (%zu rounds reported)\n", quenda_ms, quenda.size());
    std::printf("  bare WebKitGTK window    %8.1f ms  (%zu rounds reported)\n", bare_ms, bare.size());
    if (quenda_ms > 0 && bare_ms > 0) std::printf("  ratio                    %8.2f   (goal <= 1.3)\n", quenda_ms / bare_ms);
    report_memory();
    return 0;
}
