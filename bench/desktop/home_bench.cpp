// Figures of the home screen, printed, never asserted.
//   1. From process start to the first drawn frame of the seeded board (a first start: the board
//      is seeded from the built-in catalogue, 119 tiles), beside a bare WebKitGTK window showing a
//      static page; the medians of a few rounds and their ratio (goal: <= 1.5).
//   2. A search keystroke: how long until the field shows it, and until the filtered board is
//      drawn (the board follows the typing 200 ms after the last key).
// Icons, wallpaper and the API and download paths come from a local image server.
// Usage: home_bench [rounds]

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "desktop_session.hpp"
#include "first_paint.hpp"
#include "image_server.hpp"

namespace {

using namespace e2e;

double realtime_ms() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double boottime_ms() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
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
    const double booted_at = realtime_ms() - boottime_ms();
    return booted_at + ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// In the page: the moment (ms since 1970) of the first frame drawn with all 119 tiles, and
// whether they were there already when the script began.
const char* board_painted = R"JS(
    const frame = () => new Promise((done) => requestAnimationFrame(done));
    const complete = () => document.querySelectorAll('.webapp-tile').length === 119;
    const already = complete();
    while (!complete()) await frame();
    await frame();
    return { at: performance.timeOrigin + performance.now(), already };)JS";

// In the page: types into the search field and times the field's echo and the filtered board.
const char* keystroke = R"JS(
    const frame = () => new Promise((done) => requestAnimationFrame(done));
    const input = document.querySelector('.search-input input');
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const type = (text) => { setValue.call(input, text); input.dispatchEvent(new Event('input', { bubbles: true })); };
    const headers = () => Array.from(document.querySelectorAll('.group-header-bar')).filter((bar) => bar.offsetParent).length;
    const rounds = [];
    for (let round = 0; round < 5; round++) {
      type('');
      while (headers() !== 8) await frame();
      await frame();
      const started = performance.now();
      type('spoti');
      await frame();
      const echo = input.value === 'spoti' ? performance.now() - started : -1;
      while (headers() !== 1) await frame();
      await frame();
      rounds.push({ echo, filtered: performance.now() - started });
    }
    return rounds;)JS";

struct BoardRound {
    double ms = -1;
    bool already = false;
};

BoardRound time_to_board(const ImageServer& images) {
    DesktopSession session({E2E_HOST, {}, {{"QUENDA_E2E_MAIN", "interface"}, {"QUENDA_E2E_SERVER_ORIGIN", images.origin()}}});
    if (!session.started() || !session.wait_ready()) return {};
    const double started = process_start_ms(session.pid());
    auto painted = session.run("main", board_painted, std::chrono::seconds(30));
    if (!painted.ok || started < 0) return {};
    return {painted.value["at"].get<double>() - started, painted.value["already"].get<bool>()};
}

void report_keystroke(const ImageServer& images) {
    DesktopSession session({E2E_HOST, {}, {{"QUENDA_E2E_MAIN", "interface"}, {"QUENDA_E2E_SERVER_ORIGIN", images.origin()}}});
    if (!session.started() || !session.wait_ready() || !session.run("main", board_painted, std::chrono::seconds(30)).ok) {
        std::printf("search keystroke: the board did not come up\n");
        return;
    }
    auto timed = session.run("main", keystroke, std::chrono::seconds(60));
    if (!timed.ok) {
        std::printf("search keystroke: %s\n", timed.error.c_str());
        return;
    }
    std::vector<double> echo, filtered;
    for (const auto& round : timed.value) {
        echo.push_back(round["echo"].get<double>());
        filtered.push_back(round["filtered"].get<double>());
    }
    std::printf("a search keystroke (\"spoti\" typed at once), median of %zu rounds:\n", echo.size());
    std::printf("  field shows it            %8.1f ms\n", bench::median(echo));
    std::printf("  filtered board drawn      %8.1f ms  (of which 200 ms wait for the typing to pause)\n", bench::median(filtered));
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
    std::vector<double> board, bare;
    int late = 0;
    for (int round = 0; round < rounds; ++round) {
        if (BoardRound measured = time_to_board(images); measured.ms >= 0) {
            board.push_back(measured.ms);
            late += measured.already ? 1 : 0;
        }
        if (double ms = bench::time_to_first_paint(BENCH_BARE, x.display()); ms >= 0) bare.push_back(ms);
    }
    const double board_ms = bench::median(board), bare_ms = bench::median(bare);
    std::printf("first paint of the seeded board (119 tiles), median of %d rounds:\n", rounds);
    std::printf("  quenda home screen        %8.1f ms  (%zu rounds reported", board_ms, board.size());
    if (late > 0) std::printf("; %d drawn before the probe ran, so later than true", late);
    std::printf(")\n");
    std::printf("  bare WebKitGTK window     %8.1f ms  (%zu rounds reported)\n", bare_ms, bare.size());
    if (board_ms > 0 && bare_ms > 0) std::printf("  ratio                     %8.2f   (goal <= 1.5)\n", board_ms / bare_ms);
    report_keystroke(images);
    return 0;
}
