// What the pointer costs: CPU of the host and of the own pages' web process (window "main" and
// every toolbar page) while the pointer moves a thousand times a second over the bare desktop,
// with window "main" alone and with 2 and 8 webapp windows open. Printed, never asserted.
// In the same run, under the same moves, a bare WebKitGTK window runs beside it: what an idle
// WebKit program costs on this machine at that moment (its noise floor).
// Usage: pointer_bench [seconds per measurement] [rounds] [webapp windows, such as 0,2,8]

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "desktop_session.hpp"
#include "first_paint.hpp"
#include "local_site.hpp"
#include "process_figures.hpp"
#include "test_support/child_process.hpp"
#include "webapp_windows.hpp"
#include "xtest_pointer.hpp"

namespace {

using namespace e2e;
using bench::median;
using Clock = std::chrono::steady_clock;

constexpr int moves_per_second = 1000;

// CPU time of a set of processes, summed.
double cpu_of(const std::vector<pid_t>& pids) {
    double total = 0;
    for (pid_t pid : pids) total += std::max(0.0, bench::cpu_seconds(pid));
    return total;
}

struct Load {
    double host = 0, own_pages = 0, bare_host = 0, bare_web = 0;  // percent of one core
    double rate = 0;                                                // moves a second made
};

struct Watched {
    pid_t host;
    pid_t own_pages;  // the web process of window "main" and the toolbar pages
    pid_t bare_host;
    std::vector<pid_t> bare_web;
};

// What one poll of a toolbar's page injector costs, measured on its own: the toolbar page of the
// first webapp window makes `polls` polls back to back, each the three calls of a poll with
// arguments of the same kind and size as the injector's (its address, then a style script and a
// page script of about 2.3 and 2.2 KB for the site's page, each handed over with the same frozen
// arguments every time), while the other pages rest. CPU milliseconds a poll, host and own pages.
struct PollCost {
    double host_ms = 0, own_pages_ms = 0;
};

// CPU over `seconds`, with the pointer moving at a thousand moves a second or resting.
Load measure(const Watched& watched, XtestPointer& pointer, double seconds, bool moving) {
    const std::vector<std::vector<pid_t>> groups = {{watched.host}, {watched.own_pages}, {watched.bare_host}, watched.bare_web};
    std::vector<double> before;
    for (const auto& group : groups) before.push_back(cpu_of(group));
    const auto started = Clock::now();
    const int count = moving ? static_cast<int>(seconds * moves_per_second) : 0;
    if (moving) pointer.move(count, 1, 100, std::chrono::microseconds(1'000'000 / moves_per_second));
    else std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<double> used;
    for (std::size_t i = 0; i < groups.size(); ++i) used.push_back((cpu_of(groups[i]) - before[i]) / wall * 100);
    return Load{used[0], used[1], used[2], used[3], count / wall};
}

// One figure over the rounds.
struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> values) {
    if (values.empty()) return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return Spread{*low, median(values), *high};
}

struct Figures {
    std::vector<Load> resting, moving;  // one a round
    std::vector<PollCost> polls;        // one a round, with webapp windows

    Spread of(const std::vector<Load>& loads, double Load::*field) const {
        std::vector<double> values;
        for (const auto& load : loads) values.push_back(load.*field);
        return spread(values);
    }
    // What the moves cost over the resting figure of the same round.
    Spread moving_over_resting(double Load::*field) const {
        std::vector<double> values;
        for (std::size_t i = 0; i < moving.size() && i < resting.size(); ++i)
            values.push_back(moving[i].*field - resting[i].*field);
        return spread(values);
    }
};

std::optional<PollCost> measure_polls(DesktopSession& session, const Watched& watched, int polls) {
    const std::string script = R"(
        const quenda = window.__QUENDA__;
        const label = 'qd-bench-w0_main';
        const filler = (size, mark) => '(function () { var ' + mark + " = '" + 'x'.repeat(size) + "'; })();";
        const style = Object.freeze({ label: label, code: filler(2300, 'style') });
        const page = Object.freeze({ label: label, code: filler(2200, 'page') });
        for (let i = 0; i < )" + std::to_string(polls) + R"(; i++) {
          await quenda.invoke('get_current_window_url', { label: label });
          await quenda.invoke('run_eval', style);
          await quenda.invoke('run_eval', page);
        }
        return true;)";
    const double host_before = cpu_of({watched.host}), own_before = cpu_of({watched.own_pages});
    auto ran = session.run("qd-bench-w0_toolbar", script, std::chrono::seconds(120));
    if (!ran.ok) {
        std::printf("  the polls did not run: %s\n", ran.error.c_str());
        return std::nullopt;
    }
    return PollCost{(cpu_of({watched.host}) - host_before) * 1000 / polls,
                    (cpu_of({watched.own_pages}) - own_before) * 1000 / polls};
}

std::optional<Figures> run_with_windows(int windows, double seconds, int rounds, LocalSite& site) {
    auto started = bench::start_interface_session();
    if (!started || !bench::open_webapp_windows(*started, site, "/site", windows)) return std::nullopt;
    DesktopSession& session = *started;

    // It reports its first frame on standard error.
    test_support::ChildProcess bare(
        {{"/bin/sh", "-c", "exec \"$0\" 2>&1", BENCH_BARE}, {{"DISPLAY", session.display()}, {"NO_AT_BRIDGE", "1"}}});
    if (!bare.read_until("first-paint", std::chrono::seconds(30))) {
        std::printf("  the bare window did not paint\n");
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // everything loaded and settled

    const auto tree = bench::process_tree(session.pid());
    const auto web = bench::web_processes(tree);
    if (web.empty()) {
        std::printf("  no web process found\n");
        return std::nullopt;
    }
    // The own pages share the web process that window "main" started first.
    Watched watched{session.pid(), web.front(), bare.pid(), bench::web_processes(bench::process_tree(bare.pid()))};

    XtestPointer pointer(session.display());
    if (!pointer.ok()) {
        std::printf("  no XTest on the display\n");
        return std::nullopt;
    }
    pointer.warp(1100, 880);  // below and beside every window: the pages hear only the tracker
    std::vector<Load> resting, moving;
    for (int round = 0; round < rounds; ++round) {
        resting.push_back(measure(watched, pointer, seconds, false));
        moving.push_back(measure(watched, pointer, seconds, true));
    }
    std::vector<PollCost> polls;
    for (int round = 0; windows > 0 && round < rounds; ++round)
        if (auto cost = measure_polls(session, watched, 500)) polls.push_back(*cost);
    return Figures{resting, moving, polls};
}

std::string spread_text(const Spread& value) {
    char text[64];
    std::snprintf(text, sizeof text, "%5.1f %5.1f %5.1f", value.min, value.median, value.max);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 4.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<int> window_counts;
    for (std::istringstream counts(argc > 3 ? argv[3] : "0,2,8"); counts.good();) {
        std::string count;
        std::getline(counts, count, ',');
        if (!count.empty()) window_counts.push_back(std::max(0, std::atoi(count.c_str())));
    }
    signal(SIGPIPE, SIG_IGN);
    LocalSite site;
    site.page("/site", "<!doctype html><body style='background:#fc3'>a site</body>");

    std::printf("CPU while the pointer moves %d times a second over the bare desktop (%% of one core;\n"
                "min, median and max of %d rounds of %.0f s; the bare WebKitGTK window runs beside it in the same\n"
                "run, its figures are medians):\n",
                moves_per_second, rounds, seconds);
    std::printf("  %-8s %-8s %-19s %-19s %-19s %9s %9s %8s\n", "windows", "pointer", "host", "own pages",
                "own pages - resting", "bare host", "bare web", "moves/s");
    std::map<int, Figures> results;
    for (int windows : window_counts) {
        auto figures = run_with_windows(windows, seconds, rounds, site);
        if (!figures) continue;
        results[windows] = *figures;
        for (const auto& [name, loads] : {std::pair{"resting", &figures->resting}, std::pair{"moving", &figures->moving}}) {
            const bool moving = loads == &figures->moving;
            std::printf("  %-8d %-8s %-19s %-19s %-19s %8.1f%% %8.1f%% %8.0f\n", windows, name,
                        spread_text(figures->of(*loads, &Load::host)).c_str(),
                        spread_text(figures->of(*loads, &Load::own_pages)).c_str(),
                        moving ? spread_text(figures->moving_over_resting(&Load::own_pages)).c_str() : "",
                        figures->of(*loads, &Load::bare_host).median, figures->of(*loads, &Load::bare_web).median,
                        figures->of(*loads, &Load::rate).median);
        }
    }
    for (const auto& [windows, figures] : results) {
        if (figures.polls.empty()) continue;
        std::vector<double> host, own;
        for (const auto& cost : figures.polls) {
            host.push_back(cost.host_ms);
            own.push_back(cost.own_pages_ms);
        }
        const Spread h = spread(host), o = spread(own);
        std::printf("one toolbar poll (its 3 calls, 500 polls in a row), %d windows open: CPU host %.3f ms (min %.3f, "
                    "max %.3f), own pages %.3f ms (min %.3f, max %.3f)\n",
                    windows, h.median, h.min, h.max, o.median, o.min, o.max);
    }
    if (results.count(0)) {
        const Figures& base = results[0];
        const Spread host = base.of(base.moving, &Load::host);
        const Spread over = base.moving_over_resting(&Load::own_pages);
        std::printf("moving, main window only: host %.1f%% (min %.1f, max %.1f; goal <= 5), own pages %.1f points over "
                    "resting %.1f%% (min %.1f, max %.1f; goal <= 5)\n",
                    host.median, host.min, host.max, over.median, base.of(base.resting, &Load::own_pages).median,
                    over.min, over.max);
        for (const auto& [windows, figures] : results) {
            if (windows == 0) continue;
            // From the medians; the rounds of two window counts are not paired.
            auto per_window = [&](double with, double without) { return (with - without) / windows; };
            std::printf("each webapp window adds (from %d), moving: host %+.2f points, own pages %+.2f points (goal <= 1); "
                        "over resting: host %+.2f, own pages %+.2f\n",
                        windows, per_window(figures.of(figures.moving, &Load::host).median, host.median),
                        per_window(figures.of(figures.moving, &Load::own_pages).median,
                                   base.of(base.moving, &Load::own_pages).median),
                        per_window(figures.moving_over_resting(&Load::host).median, base.moving_over_resting(&Load::host).median),
                        per_window(figures.moving_over_resting(&Load::own_pages).median, over.median));
        }
    }
    return 0;
}
