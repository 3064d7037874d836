#pragma once
// A program that a test starts and talks to: its standard input and output (and, on request,
// its standard error) on pipes, its environment and working directory chosen by the test. It
// is killed when the object goes, unless it has ended by then.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> argv;  // the program's path first
        // Changes to the test's environment: a value sets the variable, none removes it.
        std::map<std::string, std::optional<std::string>> env;
        std::filesystem::path cwd;    // empty: the test's own
        bool capture_errors = false;  // else standard error is the test's
    };

    explicit ChildProcess(Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads its output until it holds `text`; false when it did not come within `patience`
    // (or the program closed its output first).
    bool read_until(const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(20));
    // Reads what it writes until it has closed its output, within `patience`.
    void read_to_end(std::chrono::milliseconds patience = std::chrono::seconds(20));
    void write(const std::string& text);
    void close_input();

    // Its exit code once it has ended (128 + the signal when a signal ended it), waiting at most
    // `patience`; none when it is still running then.
    std::optional<int> exit_code(std::chrono::milliseconds patience = std::chrono::seconds(20));
    void kill();

    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }  // with capture_errors

private:
    // Reads whatever is there, waiting at most `wait`; false once both pipes are closed.
    bool read_some(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string output_;
    std::string errors_;
    std::optional<int> exit_code_;
};

}  // namespace test_support
