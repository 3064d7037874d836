#pragma once
// One desktop test run: a private X server (Xvfb), a program under test started on it with its
// own home folder, and the control channel to that program's pages (see
// host/control_plugin.hpp). Everything is torn down when the session goes.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_support/child_process.hpp"
#include "test_support/xvfb.hpp"

namespace e2e {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// The outcome of a script run in a page.
struct PageResult {
    bool ok = false;
    Json value;         // when ok
    std::string error;  // otherwise (also "timed out", with what the program was doing then)
};

class DesktopSession {
public:
    struct Options {
        std::filesystem::path program;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;  // added to the program's environment
        // An existing home folder to start in and to leave in place (a later session starts on
        // what this one stored); empty: a fresh one, removed with the session.
        std::filesystem::path home;
    };

    explicit DesktopSession(Options options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // False (with a reason) when the X server or the program could not start.
    bool started(std::string* why = nullptr) const;
    // Waits for the program's E2E {"ready": true}; with `starts`, for its that many-th one (a
    // program that starts itself again says it once more).
    bool wait_ready(std::chrono::milliseconds timeout = 30s, int starts = 1);
    // Runs `script` (the body of an async function) in the web view's page.
    PageResult run(const std::string& webview, const std::string& script, std::chrono::milliseconds timeout = 15s);
    // Runs `script` again and again until it gives true (or the time is up).
    bool wait_until(const std::string& webview, const std::string& script, std::chrono::milliseconds timeout = 15s);

    const std::string& display() const { return x_.display(); }
    const std::filesystem::path& home() const { return home_; }
    pid_t pid() const { return program_ ? program_->pid() : -1; }
    // Lines the program wrote to standard output that are not control lines.
    std::vector<std::string> output_lines() const;
    std::string error_output() const;
    // Waits for the program to end by itself; its exit status (-1 when it did not end in time).
    int wait_exit(std::chrono::milliseconds timeout);

    // Runs another program with this session's display, home and environment; its exit code
    // (-1 when it did not end in time, and it is then killed) and standard output.
    struct Outcome {
        int exit_code = -1;
        std::string output;
    };
    Outcome run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                        std::chrono::milliseconds timeout) const;

    // Runs a command on this session's display (DISPLAY set); its standard output.
    std::string run_on_display(const std::string& command) const;
    // Saves the whole screen as a PNG.
    bool screenshot(const std::filesystem::path& file) const;

private:
    void read_output();

    test_support::Xvfb x_{"1280x900x24"};
    std::filesystem::path home_;
    bool own_home_ = true;
    std::map<std::string, std::string> env_;
    std::unique_ptr<test_support::ChildProcess> program_;
    std::string start_error_;
    std::filesystem::path stderr_file_;
    std::thread reader_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int ready_ = 0;
    std::map<long long, PageResult> results_;
    std::vector<std::string> other_lines_;
    long long next_id_ = 1;
};

// A file path in the test build folder for this test's screenshot.
std::filesystem::path screenshot_path(const std::string& name);

}  // namespace e2e
