#pragma once
// A program that a test starts and talks to: its standard input and output (and, on request,
// its standard error) on pipes, its environment and working directory chosen by the test. It
// is killed when the object goes, unless it has ended by then; with a process group of its own,
// the helpers it started are killed with it, whether it has ended or not.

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
        bool capture_errors = false;  // else standard error is the test's (or errors_file)
        // Standard output into this file instead of a pipe ("/dev/null" for a program whose
        // output nobody reads), standard error into this one instead of the test's.
        std::filesystem::path output_file{};
        std::filesystem::path errors_file{};
        // A process group of its own, which kill() and the end of the object kill whole.
        bool own_process_group = false;
        bool die_with_test = false;  // killed when the test's process ends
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
    // Takes the next whole line of its output (of its standard error), without the line end,
    // reading for it at most `patience`; none when no whole line came by then or the stream
    // has closed (see output_open(), errors_open()).
    std::optional<std::string> read_line(std::chrono::milliseconds patience = std::chrono::seconds(20));
    std::optional<std::string> read_error_line(std::chrono::milliseconds patience = std::chrono::seconds(20));
    bool output_open() const { return out_ >= 0; }
    bool errors_open() const { return err_ >= 0; }
    // Reads its output until it has ended, within `patience`, then what is already in the pipes
    // (helpers that keep them open are not waited for); its exit code as exit_code() gives it.
    std::optional<int> read_until_exit(std::chrono::milliseconds patience);
    // False when it did not take all of `text` (it has closed its input, or ended).
    bool write(const std::string& text);
    void close_input();

    // Its exit code once it has ended (128 + the signal when a signal ended it), waiting at most
    // `patience`; none when it is still running then.
    std::optional<int> exit_code(std::chrono::milliseconds patience = std::chrono::seconds(20));
    // Kills it (with its own process group: the whole group) and waits for its end.
    void kill();

    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }  // with capture_errors

private:
    // Reads whatever is there, waiting at most `wait`; false once both pipes are closed.
    bool read_some(std::chrono::milliseconds wait);
    std::optional<std::string> take_line(std::string& text, const int& fd, std::chrono::milliseconds patience);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string output_;
    std::string errors_;
    std::optional<int> exit_code_;
    bool own_group_ = false;
};

}  // namespace test_support
