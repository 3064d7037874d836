/*
 * Runs a program as a child with its input, output and errors on pipes or files, and collects what
 * it writes while the test waits. The constructor prepares arguments, environment and descriptors
 * before the fork. The readers share read_some, which polls both output descriptors, appends to
 * output_ and errors_, and closes a descriptor at end of stream. exit_code reaps the child once
 * and keeps its code. The destructor and kill use that code so a reaped child is not signalled
 * again, and they kill the whole group when own_process_group is set.
 */
#include "test_support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds left_until(Clock::time_point end) {
    return std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
}

// Variables named in changes are dropped from the inherited environment. Those with a value are
// added back with it, so nullopt removes a variable.
std::vector<std::string> child_environment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        if (!changes.count(text.substr(0, text.find('=')))) env.push_back(std::move(text));
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

// A file opened for the child's output; -1 for none.
int output_file(const std::filesystem::path& path) {
    if (path.empty()) return -1;
    // dup2 in the child clears close-on-exec on the new descriptor, so standard output survives
    // execve while the original descriptor closes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path.string());
    return fd;
}

}  // namespace

ChildProcess::ChildProcess(Options options) : own_group_(options.own_process_group) {
    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<std::string> env = child_environment(options.env);
    std::vector<char*> argv, envp;
    for (auto& arg : options.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string cwd = options.cwd.string();

    int in[2], out[2] = {-1, -1}, err[2] = {-1, -1};
    // Output goes to a pipe only when no output file is given. Errors go to a pipe only with
    // capture_errors. Otherwise err[1] stays -1 without an errors file, and the child keeps the
    // test's stderr.
    out[1] = output_file(options.output_file);
    if (!options.capture_errors) err[1] = output_file(options.errors_file);
    if (::pipe2(in, O_CLOEXEC) != 0 || (out[1] < 0 && ::pipe2(out, O_CLOEXEC) != 0) ||
        (options.capture_errors && ::pipe2(err, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe");
    const bool die_with_test = options.die_with_test;
    pid_ = ::fork();
    if (pid_ == 0) {
        if (own_group_) ::setpgid(0, 0);
        // The child gets SIGKILL when the thread that forked it ends.
        if (die_with_test) ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        if (err[1] >= 0) ::dup2(err[1], STDERR_FILENO);
        // Exit code 126 means the directory change failed, and 127 means execve failed.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Also here, so that a kill of the group right after the start finds it.
    if (pid_ > 0 && own_group_) ::setpgid(pid_, pid_);
    ::close(in[0]);
    ::close(out[1]);
    if (err[1] >= 0) ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    // err_ is -1 when errors are not captured.
    err_ = err[0];
}

ChildProcess::~ChildProcess() {
    close_input();
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
    // The group is killed even after the leader was reaped, because its other members may still
    // run.
    if (pid_ > 0 && own_group_) ::kill(-pid_, SIGKILL);
    if (pid_ > 0 && !exit_code_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::read_some(std::chrono::milliseconds wait) {
    pollfd watched[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    // With nothing left to read it returns false, which ends callers' loops.
    if (out_ < 0 && err_ < 0) return false;
    // A timeout or poll error returns true: the descriptors stay open.
    if (::poll(watched, 2, static_cast<int>(wait.count())) <= 0) return true;
    for (auto [fd, text] : {std::pair{&out_, &output_}, std::pair{&err_, &errors_}}) {
        pollfd& entry = watched[fd == &out_ ? 0 : 1];
        // POLLHUP and POLLERR also lead to a read, whose zero or negative result closes the
        // descriptor.
        if (*fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        ssize_t got = ::read(*fd, buffer, sizeof buffer);
        if (got > 0) {
            text->append(buffer, static_cast<std::size_t>(got));
        } else {
            ::close(*fd);
            *fd = -1;
        }
    }
    return true;
}

bool ChildProcess::read_until(const std::string& text, std::chrono::milliseconds patience) {
    auto end = Clock::now() + patience;
    while (output_.find(text) == std::string::npos) {
        auto left = left_until(end);
        // It gives up once time runs out, output is closed, or nothing is left to read, and it
        // answers whether the text arrived anyway.
        if (left.count() == 0 || out_ < 0 || !read_some(left)) return output_.find(text) != std::string::npos;
    }
    return true;
}

void ChildProcess::read_to_end(std::chrono::milliseconds patience) {
    auto end = Clock::now() + patience;
    while ((out_ >= 0 || err_ >= 0) && left_until(end).count() > 0) read_some(left_until(end));
}

// fd is a reference because read_some may set it to -1 while waiting. On a missing line, the
// partial text stays in the buffer.
std::optional<std::string> ChildProcess::take_line(std::string& text, const int& fd, std::chrono::milliseconds patience) {
    auto end = Clock::now() + patience;
    std::size_t line_end;
    while ((line_end = text.find('\n')) == std::string::npos) {
        auto left = left_until(end);
        if (left.count() == 0 || fd < 0 || !read_some(left)) return std::nullopt;
    }
    std::string line = text.substr(0, line_end);
    text.erase(0, line_end + 1);
    return line;
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds patience) {
    return take_line(output_, out_, patience);
}

std::optional<std::string> ChildProcess::read_error_line(std::chrono::milliseconds patience) {
    return take_line(errors_, err_, patience);
}

std::optional<int> ChildProcess::read_until_exit(std::chrono::milliseconds patience) {
    auto end = Clock::now() + patience;
    while (!exit_code(std::chrono::milliseconds(0))) {
        auto left = left_until(end);
        if (left.count() == 0) return std::nullopt;
        // With nothing to read, it sleeps briefly instead of spinning.
        if (!read_some(std::min(left, std::chrono::milliseconds(50)))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After the exit, output is read until a read brings nothing new or time runs out.
    while (left_until(end).count() > 0) {
        const std::size_t before = output_.size() + errors_.size();
        if (!read_some(std::chrono::milliseconds(0)) || output_.size() + errors_.size() == before) break;
    }
    return exit_code_;
}

bool ChildProcess::write(const std::string& text) {
    return in_ >= 0 && ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void ChildProcess::close_input() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

std::optional<int> ChildProcess::exit_code(std::chrono::milliseconds patience) {
    if (exit_code_ || pid_ <= 0) return exit_code_;
    auto end = Clock::now() + patience;
    do {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // Death by a signal is reported as 128 plus its number, so SIGKILL gives 137.
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_code_;
        }
        // It polls every 5 ms. The do-while checks at least once even with zero patience.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < end);
    return std::nullopt;
}

void ChildProcess::kill() {
    // The group's other members may still run after its leader has ended.
    if (pid_ > 0 && own_group_) ::kill(-pid_, SIGKILL);
    // The leader is signalled only while not reaped.
    if (pid_ > 0 && !exit_code_) ::kill(pid_, SIGKILL);
    // Waiting through exit_code records the code, so the destructor neither signals nor waits
    // again.
    exit_code();
}

}  // namespace test_support
