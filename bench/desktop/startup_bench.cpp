// Start-up and memory figures of the desktop program, printed, never asserted.
//   1. Time from process start to the first drawn frame of the loaded main page: Quenda side by
//      side with a bare WebKitGTK window showing a static page from a custom scheme, a few
//      rounds each on one private X server; the medians and their ratio (goal: <= 1.3).
//   2. Proportional memory (PSS) of the host and its WebKit processes with window "main" and
//      two webapp windows open.
// Usage: startup_bench [rounds]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "desktop_session.hpp"
#include "local_site.hpp"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the program with a fresh home on the display; milliseconds from the fork to the frame
// it reports, or a negative number when it reported none within the time.
double time_to_first_paint(const fs::path& program, const std::string& display) {
    char home_template[] = "/tmp/quenda-bench-XXXXXX";
    if (!mkdtemp(home_template)) return -1;
    const fs::path home = home_template;
    int err_fds[2];
    if (pipe2(err_fds, O_CLOEXEC) != 0) return -1;
    const long long started = monotonic_ns();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dup2(err_fds[1], 2);
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            setenv(name, (home / name).c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        setenv("QUENDA_TRACE_FIRST_PAINT", "1", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err_fds[1]);
    double elapsed = -1;
    std::string pending;
    pollfd waiting{err_fds[0], POLLIN, 0};
    const long long deadline = started + 30'000'000'000LL;
    while (elapsed < 0 && monotonic_ns() < deadline && poll(&waiting, 1, 100) >= 0) {
        char buffer[4096];
        ssize_t got = (waiting.revents & POLLIN) ? read(err_fds[0], buffer, sizeof buffer) : 0;
        if (got < 0 || (got == 0 && (waiting.revents & POLLHUP))) break;
        pending.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        std::istringstream lines(pending);
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("first-paint ", 0) == 0) elapsed = (std::stoll(line.substr(12)) - started) / 1e6;
    }
    close(err_fds[0]);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return elapsed;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ProcessMemory {
    pid_t pid;
    std::string name;
    long pss_kb;
};

std::vector<pid_t> process_tree(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        auto close_paren = text.rfind(')');
        if (close_paren == std::string::npos) continue;
        std::istringstream rest(text.substr(close_paren + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        parents.emplace_back(std::stoi(name), parent);
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

ProcessMemory memory_of(pid_t pid) {
    ProcessMemory memory{pid, "?", -1};
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, memory.name);
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Pss:", 0) == 0) memory.pss_kb = std::stol(line.substr(4));
    return memory;
}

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
    for (pid_t pid : process_tree(session.pid())) {
        ProcessMemory memory = memory_of(pid);
        if (memory.pss_kb < 0) continue;
        total += memory.pss_kb;
        std::printf("  %-24s pid %-7d %8.1f MiB\n", memory.name.c_str(), memory.pid, memory.pss_kb / 1024.0);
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
