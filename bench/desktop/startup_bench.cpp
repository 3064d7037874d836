// Start-up figures of the desktop program, printed, never asserted. Each round, on the same
// machine at the same moment:
//   bare    a bare WebKitGTK window: from its start to its first drawn frame of a static page
//           from a custom scheme (the least a WebKitGTK program can do);
//   board   Quenda on a first start: from its start to the first painted frame of the seeded
//           board (119 tiles from the built-in catalogue), as the page marks it
//           ("quenda-board-painted", in the task after that frame);
//   loaded  Quenda: from its start to the first drawn frame after the main page has loaded,
//           before the board has any content (for comparison with older figures);
//   usual   Quenda on a usual start, the board already in the store (a second start on the home
//           of a first one): from the page's navigation to the first painted frame of the board.
// Every round gives the paired ratios board / bare, loaded / bare and usual / bare; their minimum,
// median and maximum follow (goals: board / bare <= 1.5, usual / bare <= 1.3). Then the board's
// start in steps, for the first and the usual start: the process's start to the page's
// navigation, the navigation entry and the page's marks along the way to the board, so each
// step's share is seen; and the host's start in the loaded rounds, from the process's start to
// the main page's navigation, as the program reports it. Icons, wallpaper and the API and
// download paths come from a local image server.
// Usage: startup_bench [rounds]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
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

// The page's marks of the board's start, in the order they come (names as the page writes them).
struct Step {
    const char* mark;
    const char* name;
};
const Step steps[] = {
    {"quenda-script-start", "script start"},
    {"quenda-translations-ready", "translations ready"},
    {"quenda-home-evaluated", "home module evaluated"},
    {"quenda-store-read", "store read"},
    {"quenda-board-ready", "board record ready"},
    {"quenda-board-rendered", "first render with tiles"},
    {"quenda-board-painted", "first frame with tiles"},
};

// In the page, once the board's mark is there: the origin of the page's clock (ms since 1970),
// the navigation entry, every start mark (ms from the navigation) and the tiles in the page.
const char* board_mark = R"JS(
    const pause = () => new Promise((done) => setTimeout(done, 20));
    while (performance.getEntriesByName('quenda-board-painted').length === 0) await pause();
    const marks = {};
    for (const entry of performance.getEntriesByType('mark')) if (!(entry.name in marks)) marks[entry.name] = entry.startTime;
    const navigation = performance.getEntriesByType('navigation')[0];
    return {
      origin: performance.timeOrigin,
      fetchStart: navigation ? navigation.fetchStart : -1,
      contentLoaded: navigation ? navigation.domContentLoadedEventEnd : -1,
      marks,
      tiles: document.querySelectorAll('.webapp-tile').length,
    };)JS";

// One start of the board: ms from the process's start to the board's frame, and the page's
// figures from its navigation.
struct Board {
    double ms = -1;          // process start -> first frame with tiles
    double origin_ms = -1;   // process start -> the page's navigation (timeOrigin)
    double fetch_start = -1;
    double content_loaded = -1;
    std::map<std::string, double> marks;  // ms from the navigation
    int tiles = 0;

    double painted() const {
        auto found = marks.find("quenda-board-painted");
        return found == marks.end() ? -1 : found->second;
    }
};

// A start of the program on `home` (a fresh one when empty).
Board time_to_board(const ImageServer& images, const std::filesystem::path& home = {}) {
    DesktopSession session(
        {E2E_HOST, {}, {{"QUENDA_E2E_MAIN", "interface"}, {"QUENDA_E2E_SERVER_ORIGIN", images.origin()}}, home});
    if (!session.started() || !session.wait_ready()) return {};
    const double started = process_start_ms(session.pid());
    auto marked = session.run("main", board_mark, std::chrono::seconds(30));
    if (!marked.ok || started < 0) return {};
    Board board;
    board.origin_ms = marked.value["origin"].get<double>() - started;
    board.fetch_start = marked.value["fetchStart"].get<double>();
    board.content_loaded = marked.value["contentLoaded"].get<double>();
    for (const auto& [name, at] : marked.value["marks"].items()) board.marks[name] = at.get<double>();
    board.tiles = marked.value["tiles"].get<int>();
    if (board.painted() >= 0) board.ms = board.origin_ms + board.painted();
    return board;
}

// A usual start: the program starts once on a new home (which seeds the board and stores it),
// and is timed on its second start there.
Board time_usual_start(const ImageServer& images) {
    char home_template[] = "/tmp/quenda-bench-XXXXXX";
    if (!mkdtemp(home_template)) return {};
    const std::filesystem::path home = home_template;
    Board usual;
    if (time_to_board(images, home).ms > 0) usual = time_to_board(images, home);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return usual;
}

struct Spread {
    double min = -1, median = -1, max = -1;
};

Spread spread(const std::vector<double>& values) {
    if (values.empty()) return {};
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {*low, bench::median(values), *high};
}

void print_spread(const char* name, const std::vector<double>& values, const char* format, const char* note = "") {
    const Spread s = spread(values);
    std::printf(format, name, s.min, s.median, s.max);
    std::printf("%s\n", note);
}

// The board's start in steps over all rounds: the process's start to the page's navigation, the
// navigation entry, then each mark, all but the first in ms from the navigation.
// One step's row: its minimum, median and maximum over the rounds that reported it (a figure
// below zero is a round without it), or dashes when none did.
template <class Round, class Figure>
void print_step_row(const char* name, const std::vector<Round>& rounds, Figure figure) {
    std::vector<double> values;
    for (const Round& round : rounds)
        if (double value = figure(round); value >= 0) values.push_back(value);
    if (values.empty()) {
        std::printf("  %-36s %9s %9s %9s\n", name, "-", "-", "-");
        return;
    }
    const Spread s = spread(values);
    std::printf("  %-36s %9.1f %9.1f %9.1f\n", name, s.min, s.median, s.max);
}

void print_steps(const char* title, const std::vector<Board>& boards) {
    std::printf("%s, ms (min / median / max over rounds):\n", title);
    auto row = [&](const char* name, auto figure) { print_step_row(name, boards, figure); };
    row("process start -> navigation", [](const Board& b) { return b.origin_ms; });
    row("navigation: fetchStart", [](const Board& b) { return b.fetch_start; });
    row("navigation: DOMContentLoaded", [](const Board& b) { return b.content_loaded; });
    for (const Step& step : steps) {
        row(step.name, [&](const Board& b) {
            auto found = b.marks.find(step.mark);
            return found == b.marks.end() ? -1.0 : found->second;
        });
    }
}

// The host's steps as the program reports them (startup_trace.hpp), in the order they come.
const Step host_steps[] = {
    {"display-open", "display open (GTK initialised)"},
    {"windows-shown", "window \"main\" shown, loop starts"},
    {"navigation-started", "main page's navigation started"},
};

// The host's start over the loaded rounds, in ms from the process's start (the fork).
void print_host_steps(const std::vector<bench::FirstPaint>& starts) {
    std::printf("the host's start (loaded rounds), ms from the process's start (min / median / max over rounds):\n");
    auto row = [&](const char* name, auto figure) { print_step_row(name, starts, figure); };
    for (const Step& step : host_steps) {
        row(step.name, [&](const bench::FirstPaint& start) {
            auto found = start.steps.find(step.mark);
            return found == start.steps.end() ? -1.0 : found->second;
        });
    }
    row("first frame after the page loaded", [](const bench::FirstPaint& start) { return start.ms; });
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
    std::printf("start-up, ms (paired rounds, one after the other; bare, board and loaded from the process's start,\n"
                "usual from the page's navigation):\n");
    std::printf("  %-6s %9s %9s %9s %9s %12s %13s %12s\n", "round", "bare", "board", "loaded", "usual", "board/bare",
                "loaded/bare", "usual/bare");
    std::vector<double> bare_all, board_all, loaded_all, usual_all, board_ratio, loaded_ratio, usual_ratio;
    std::vector<Board> firsts, usuals;
    std::vector<bench::FirstPaint> loaded_starts;
    auto ratio = [](double part, double whole, std::vector<double>& into) {
        if (whole > 0 && part > 0) {
            into.push_back(part / whole);
            std::printf(" %12.2f", into.back());
        } else {
            std::printf(" %12s", "-");
        }
    };
    for (int round = 1; round <= rounds; ++round) {
        const double bare = bench::time_to_first_paint(BENCH_BARE, x.display());
        const Board board = time_to_board(images);
        const bench::FirstPaint loaded_start = bench::first_paint_with_steps(BENCH_QUENDA, x.display());
        const double loaded = loaded_start.ms;
        if (loaded > 0) loaded_starts.push_back(loaded_start);
        const Board usual = time_usual_start(images);
        std::printf("  %-6d %9.1f %9.1f %9.1f %9.1f", round, bare, board.ms, loaded, usual.painted());
        if (bare > 0) bare_all.push_back(bare);
        if (board.ms > 0) board_all.push_back(board.ms), firsts.push_back(board);
        if (loaded > 0) loaded_all.push_back(loaded);
        if (usual.painted() > 0) usual_all.push_back(usual.painted()), usuals.push_back(usual);
        ratio(board.ms, bare, board_ratio);
        std::printf(" ");
        ratio(loaded, bare, loaded_ratio);
        ratio(usual.painted(), bare, usual_ratio);
        if (board.ms > 0 && board.tiles != 119) std::printf("   (%d tiles at the first start's mark)", board.tiles);
        if (usual.painted() > 0 && usual.tiles != 119) std::printf("   (%d tiles at the usual start's mark)", usual.tiles);
        std::printf("\n");
    }
    std::printf("  %-14s %9s %9s %9s\n", "", "min", "median", "max");
    const char* ms = "  %-14s %9.1f %9.1f %9.1f";
    const char* times = "  %-14s %9.2f %9.2f %9.2f";
    print_spread("bare ms", bare_all, ms);
    print_spread("board ms", board_all, ms);
    print_spread("loaded ms", loaded_all, ms);
    print_spread("usual ms", usual_all, ms);
    print_spread("board/bare", board_ratio, times, "   (goal: median <= 1.5)");
    print_spread("loaded/bare", loaded_ratio, times);
    print_spread("usual/bare", usual_ratio, times, "   (goal: median <= 1.3)");
    std::printf("\n");
    print_steps("first start (board seeded from the catalogue), steps", firsts);
    print_steps("usual start (board in the store), steps", usuals);
    print_host_steps(loaded_starts);
    return 0;
}
