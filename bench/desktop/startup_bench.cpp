// Start-up figures of the desktop program, printed, never asserted. Each round, on the same
// machine at the same moment:
//   bare    a bare WebKitGTK window: from its start to its first drawn frame of a static page
//           from a custom scheme (the least a WebKitGTK program can do);
//   board   Quenda on a first start: from its start to the first painted frame of the seeded
//           board (119 tiles from the built-in catalogue), as the page marks it
//           ("quenda-board-painted", in the task after that frame);
//   loaded  Quenda: from its start to the first drawn frame after the main page has loaded,
//           before the board has any content (for comparison with older figures).
// Every round gives the paired ratios board / bare and loaded / bare; their minimum, median and
// maximum close the report (goal: board / bare <= 1.3). Icons, wallpaper and the API and download
// paths come from a local image server.
// Usage: startup_bench [rounds]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "desktop_session.hpp"
#include "first_paint.hpp"
#include "image_server.hpp"
#include "test_support/xvfb.hpp"

namespace {

using namespace e2e;

double clock_ms(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// When the process started, as milliseconds since 1970 (to the kernel's tick, 10 ms).
double process_start_ms(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close_paren = text.rfind(')');
    if (close_paren == std::string::npos) return -1;
    std::istringstream rest(text.substr(close_paren + 2));
    std::string field;
    // Fields 3 to 21 come before the start time (field 22), in clock ticks since boot.
    for (int i = 3; i < 22; ++i) rest >> field;
    unsigned long long ticks = 0;
    rest >> ticks;
    const double booted_at = clock_ms(CLOCK_REALTIME) - clock_ms(CLOCK_BOOTTIME);
    return booted_at + ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// In the page: the board's mark as milliseconds since 1970, once it is there, and the tiles in
// the page then.
const char* board_mark = R"JS(
    const pause = () => new Promise((done) => setTimeout(done, 20));
    let mark;
    while (!(mark = performance.getEntriesByName('quenda-board-painted')[0])) await pause();
    return { at: performance.timeOrigin + mark.startTime, tiles: document.querySelectorAll('.webapp-tile').length };)JS";

struct Board {
    double ms = -1;
    int tiles = 0;
};

Board time_to_board(const ImageServer& images) {
    DesktopSession session({E2E_HOST, {}, {{"QUENDA_E2E_MAIN", "interface"}, {"QUENDA_E2E_SERVER_ORIGIN", images.origin()}}});
    if (!session.started() || !session.wait_ready()) return {};
    const double started = process_start_ms(session.pid());
    auto marked = session.run("main", board_mark, std::chrono::seconds(30));
    if (!marked.ok || started < 0) return {};
    return {marked.value["at"].get<double>() - started, marked.value["tiles"].get<int>()};
}

struct Spread {
    double min = -1, median = -1, max = -1;
};

Spread spread(const std::vector<double>& values) {
    if (values.empty()) return {};
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {*low, bench::median(values), *high};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    ImageServer images;
    test_support::Xvfb x("1280x900x24");
    if (!x.ok()) {
        std::printf("no X server (Xvfb) could be started\n");
        return 1;
    }
    std::printf("start-up, ms from the process's start (paired rounds, one after the other):\n");
    std::printf("  %-6s %9s %9s %9s %12s %13s\n", "round", "bare", "board", "loaded", "board/bare", "loaded/bare");
    std::vector<double> bare_all, board_all, loaded_all, board_ratio, loaded_ratio;
    for (int round = 1; round <= rounds; ++round) {
        const double bare = bench::time_to_first_paint(BENCH_BARE, x.display());
        const Board board = time_to_board(images);
        const double loaded = bench::time_to_first_paint(BENCH_QUENDA, x.display());
        std::printf("  %-6d %9.1f %9.1f %9.1f", round, bare, board.ms, loaded);
        if (bare > 0) bare_all.push_back(bare);
        if (board.ms > 0) board_all.push_back(board.ms);
        if (loaded > 0) loaded_all.push_back(loaded);
        if (bare > 0 && board.ms > 0) {
            board_ratio.push_back(board.ms / bare);
            std::printf(" %12.2f", board_ratio.back());
        } else {
            std::printf(" %12s", "-");
        }
        if (bare > 0 && loaded > 0) {
            loaded_ratio.push_back(loaded / bare);
            std::printf(" %13.2f", loaded_ratio.back());
        } else {
            std::printf(" %13s", "-");
        }
        if (board.ms > 0 && board.tiles != 119) std::printf("   (%d tiles at the mark)", board.tiles);
        std::printf("\n");
    }
    std::printf("  %-14s %9s %9s %9s\n", "", "min", "median", "max");
    const std::pair<const char*, const std::vector<double>*> rows[] = {
        {"bare ms", &bare_all}, {"board ms", &board_all}, {"loaded ms", &loaded_all},
        {"board/bare", &board_ratio}, {"loaded/bare", &loaded_ratio}};
    for (const auto& [name, values] : rows) {
        const Spread s = spread(*values);
        const bool ratio = std::string(name).find('/') != std::string::npos;
        std::printf(ratio ? "  %-14s %9.2f %9.2f %9.2f" : "  %-14s %9.1f %9.1f %9.1f", name, s.min, s.median, s.max);
        std::printf("%s\n", std::string(name) == "board/bare" ? "   (goal: median <= 1.3)" : "");
    }
    return 0;
}
