// A figure of the home screen, printed, never asserted: a search keystroke on the seeded board
// (a first start: the board is seeded from the built-in catalogue, 119 tiles), how long until the
// field shows it, and until the filtered board is drawn (the board follows the typing 200 ms
// after the last key). startup_bench times the board's first paint. Icons, wallpaper and the API
// and download paths come from a local image server.
// Usage: home_bench

#include <cstdio>

#include "desktop_session.hpp"
#include "first_paint.hpp"
#include "image_server.hpp"

namespace {

using namespace e2e;

// In the page: waits for the first painted frame of the seeded board.
const char* board_painted = R"JS(
    const pause = () => new Promise((done) => setTimeout(done, 20));
    while (performance.getEntriesByName('quenda-board-painted').length === 0) await pause();
    return true;)JS";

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

int main() {
    ImageServer images;
    report_keystroke(images);
    return 0;
}
