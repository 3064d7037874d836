/*
 * Starts one Xvfb server for the test process when it is first needed, points DISPLAY at it, and
 * stops it from a gtest global environment's TearDown. shared_xvfb triggers the start and returns
 * either the display name or the recorded reason it failed, and a failure is kept so later calls
 * do not retry. xdotool spawns the xdotool program with the current environment, so it inherits
 * that DISPLAY.
 */
#include "xvfb_server.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/xvfb.hpp"

extern char** environ;

namespace x11_test {

namespace {

// Checks each colon-separated PATH entry for an executable, skipping empty entries; an unset PATH
// falls back to "/usr/bin:/bin". For "/a::/b" it checks /a, then /b.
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

// Started on first use; stopped when the tests end, before the process does.
std::unique_ptr<test_support::Xvfb> server;
std::string failure;

void start_server() {
    // At most one start attempt per process: a running server or a recorded failure returns at
    // once.
    if (server || !failure.empty()) return;
    if (!on_path("Xvfb")) {
        failure = "Xvfb is not installed (apt-get install xvfb): X11 tests skipped";
        return;
    }
    server = std::make_unique<test_support::Xvfb>("1280x800x24");
    if (!server->ok()) {
        failure = server->failure();
        // Dropping the failed server makes shared_xvfb return an empty name.
        server.reset();
        return;
    }
    setenv("DISPLAY", server->display().c_str(), 1);
}

class StopXvfb : public testing::Environment {
public:
    void TearDown() override { server.reset(); }
};
// gtest calls TearDown after all tests, so the server is destroyed before static destructors run.
[[maybe_unused]] testing::Environment* const stop_xvfb = testing::AddGlobalTestEnvironment(new StopXvfb);

}  // namespace

std::string shared_xvfb(std::string& why_not) {
    start_server();
    why_not = failure;
    return server ? server->display() : std::string();
}

bool xdotool_installed() { return on_path("xdotool"); }

bool xdotool(std::initializer_list<std::string> args) { return xdotool(std::vector<std::string>(args)); }

bool xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings in words, so words must outlive the spawn.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A signal or nonzero exit counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string missing_display() {
    // Counts up from 931 until neither the socket nor the lock file exists; the loop has no upper
    // bound.
    for (int number = 931;; ++number) {
        struct stat info;
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (stat(socket.c_str(), &info) != 0 && stat(lock.c_str(), &info) != 0) return ":" + std::to_string(number);
    }
}

}  // namespace x11_test
