#include "first_paint.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>

namespace bench {

namespace fs = std::filesystem;

namespace {

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

double time_to_first_paint(const fs::path& program, const std::string& display) {
    return first_paint_with_steps(program, display).ms;
}

FirstPaint first_paint_with_steps(const fs::path& program, const std::string& display) {
    char home_template[] = "/tmp/quenda-bench-XXXXXX";
    if (!mkdtemp(home_template)) return {};
    const fs::path home = home_template;
    int err_fds[2];
    if (pipe2(err_fds, O_CLOEXEC) != 0) return {};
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
    FirstPaint result;
    double& elapsed = result.ms;
    std::string pending;
    pollfd waiting{err_fds[0], POLLIN, 0};
    const long long deadline = started + 30'000'000'000LL;
    while (elapsed < 0 && monotonic_ns() < deadline && poll(&waiting, 1, 100) >= 0) {
        char buffer[4096];
        ssize_t got = (waiting.revents & POLLIN) ? read(err_fds[0], buffer, sizeof buffer) : 0;
        if (got < 0 || (got == 0 && (waiting.revents & POLLHUP))) break;
        pending.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        // Whole lines only; a line cut by the pipe waits for its end.
        const std::size_t end = pending.rfind('\n');
        if (end == std::string::npos) continue;
        std::istringstream lines(pending.substr(0, end + 1));
        pending.erase(0, end + 1);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string kind, name;
            long long at = 0;
            if (line.rfind("first-paint ", 0) == 0 && (words >> kind >> at)) elapsed = (at - started) / 1e6;
            else if (line.rfind("start-step ", 0) == 0 && (words >> kind >> name >> at))
                result.steps[name] = (at - started) / 1e6;
        }
    }
    close(err_fds[0]);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return result;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
