#include "xvfb_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace x11_test {

namespace {

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        auto colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

struct Xvfb {
    pid_t pid = -1;
    std::string display;
    std::string failure;
};

Xvfb start_xvfb() {
    Xvfb server;
    if (!on_path("Xvfb")) {
        server.failure = "Xvfb is not installed (apt-get install xvfb): X11 tests skipped";
        return server;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        server.failure = "cannot create a pipe for Xvfb";
        return server;
    }
    pid_t pid = fork();
    if (pid == 0) {
        // The server must not outlive a test binary that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int fd = dup(fds[1]);  // without close-on-exec
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        std::string fd_text = std::to_string(fd);
        // -displayfd: Xvfb picks a free display itself (no race with tests running alongside)
        // and writes its number once it accepts connections.
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        server.failure = "cannot start Xvfb";
        return server;
    }
    std::string number;
    pollfd wait_fd{fds[0], POLLIN, 0};
    while (poll(&wait_fd, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        server.failure = "Xvfb did not start";
        return server;
    }
    server.pid = pid;
    server.display = ":" + number;
    setenv("DISPLAY", server.display.c_str(), 1);
    return server;
}

Xvfb& server() {
    static Xvfb instance = start_xvfb();
    return instance;
}
bool started = false;

class StopXvfb : public testing::Environment {
public:
    void TearDown() override {
        if (!started || server().pid < 0) return;
        kill(server().pid, SIGTERM);
        waitpid(server().pid, nullptr, 0);
    }
};
[[maybe_unused]] testing::Environment* const stop_xvfb = testing::AddGlobalTestEnvironment(new StopXvfb);

}  // namespace

std::string shared_xvfb(std::string& why_not) {
    started = true;
    why_not = server().failure;
    return server().display;
}

bool xdotool_installed() { return on_path("xdotool"); }

bool xdotool(std::initializer_list<std::string> args) {
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string missing_display() {
    for (int number = 931;; ++number) {
        struct stat info;
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (stat(socket.c_str(), &info) != 0 && stat(lock.c_str(), &info) != 0) return ":" + std::to_string(number);
    }
}

}  // namespace x11_test
