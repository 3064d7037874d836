#pragma once
// The helpers of the native host's tests: the shared ones (temporary directories, environment
// variables set for one test, calls from a page with a time limit, waiting for a condition)
// under the names these tests use, and a capture of standard output or error.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "headless/headless.hpp"
#include "test_support/files.hpp"
#include "test_support/page_app.hpp"
#include "test_support/scoped_environment.hpp"
#include "test_support/temporary_folder.hpp"
#include "test_support/wait_until.hpp"

namespace host_test {

using test_support::wait_until;
using test_support::write_file;

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir : public test_support::TemporaryFolder {
public:
    TempDir() : TemporaryFolder("quenda-host") {}
};

// An environment variable set (or unset, with nullopt) for the life of this object.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::optional<std::string>& value) {
        if (value) environment_.set(name, *value);
        else environment_.unset(name);
    }

private:
    test_support::ScopedEnvironment environment_;
};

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

// A call from the page of `webview`, and its answer.
inline platform::CallAnswer call(platform::headless::HeadlessBackend& backend, const std::string& command,
                                 platform::Json args, const std::string& webview = "main") {
    return test_support::page_call(backend, command, std::move(args), webview).answer;
}

}  // namespace host_test
