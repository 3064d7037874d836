#pragma once
// Small helpers shared by the native host's tests: temporary directories, environment
// variables set for one test, calls from a page with a time limit, waiting for a condition.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "headless/headless.hpp"

namespace host_test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quenda-host-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An environment variable set (or unset, with nullopt) for the life of this object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Everything written to a file descriptor (standard output or error) while this object lives,
// readable at any time: for lines that another thread writes at a moment of its own.
class CapturedFd {
public:
    explicit CapturedFd(int fd) : fd_(fd) {
        std::fflush(nullptr);
        char name[] = "/tmp/quenda-captured-XXXXXX";
        file_ = ::mkstemp(name);
        ::unlink(name);
        saved_ = ::dup(fd_);
        ::dup2(file_, fd_);
    }
    ~CapturedFd() {
        std::fflush(nullptr);
        ::dup2(saved_, fd_);
        ::close(saved_);
        ::close(file_);
    }
    CapturedFd(const CapturedFd&) = delete;
    CapturedFd& operator=(const CapturedFd&) = delete;

    std::string text() const {
        std::fflush(nullptr);
        std::string out;
        char buffer[4096];
        off_t offset = 0;
        for (ssize_t got; (got = ::pread(file_, buffer, sizeof buffer, offset)) > 0; offset += got) out.append(buffer, got);
        return out;
    }

private:
    int fd_;
    int file_ = -1;
    int saved_ = -1;
};

// Waits until `condition` holds, at most `limit`.
inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A call from the page of `webview`, and its answer.
inline platform::CallAnswer call(platform::headless::HeadlessBackend& backend, const std::string& command,
                                 platform::Json args, const std::string& webview = "main") {
    auto answer = backend.call_from_page(webview, command, std::move(args));
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << command << " was never answered";
        return {};
    }
    return answer.get().answer;
}

}  // namespace host_test
