// Start-up figures of the desktop program, printed, never asserted: time from process start to
// the first drawn frame of the loaded main page, Quenda side by side with a bare WebKitGTK window
// showing a static page from a custom scheme, a few rounds each on one private X server; the
// medians and their ratio (goal: <= 1.3). memory_bench measures the memory.
// Usage: startup_bench [rounds]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "first_paint.hpp"
#include "test_support/xvfb.hpp"

using bench::median;
using bench::time_to_first_paint;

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
    return 0;
}
