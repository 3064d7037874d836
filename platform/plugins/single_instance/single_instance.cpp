// The single-instance plug-in: the first start of the program holds an instance lock (a file
// lock in the per-user instance directory) for its whole life and listens on a hand-off
// endpoint; a later start finds the lock taken, hands its working directory and arguments over
// to the running instance, waits until they have been handled and ends with exit code 0 before
// any window exists. A running instance that takes the hand-off but does not answer within the
// deadline makes the later start say so on standard error and end with exit code 1.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "hand_off.hpp"
#include "hand_over_outcome.hpp"
#include "platform/app_builder.hpp"
#include "plugins/plugins.hpp"
#include "second_start_receiver.hpp"

namespace plugins {

namespace fs = std::filesystem;
using namespace single_instance;

namespace {

// This process's command line as it was started, program path first.
std::vector<std::string> own_arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < all.size()) {
        auto nul = all.find('\0', start);
        if (nul == std::string::npos) nul = all.size();
        args.push_back(all.substr(start, nul - start));
        start = nul + 1;
    }
    return args;
}

std::string own_working_directory() {
    std::error_code error;
    auto cwd = fs::current_path(error);
    return error ? std::string() : cwd.string();
}

HandOverOutcome outcome_of(HandOver hand_over) {
    switch (hand_over) {
        case HandOver::handed:
            return HandOverOutcome::handed;
        case HandOver::no_answer:
            return HandOverOutcome::no_answer;
        case HandOver::no_endpoint:
            break;
    }
    // The lock is held but nobody answers at the endpoint: start as a further instance,
    // without an endpoint of its own.
    return HandOverOutcome::not_taken;
}

class SingleInstancePlugin : public platform::Plugin {
public:
    explicit SingleInstancePlugin(SecondInstanceCallback callback) : callback_(std::move(callback)) {}

    ~SingleInstancePlugin() override {
        // The endpoint goes first, so no second start finds it while the lock is already free.
        endpoint_.reset();
        if (lock_fd_ >= 0) ::close(lock_fd_);
    }

    std::string name() const override { return "single-instance"; }

    platform::Status initialize(const platform::AppHandle& app) override {
        const std::string& identifier = platform::app_context(app).config.identifier;
        auto directory = instance_directory(identifier);
        if (!directory) {
            // Better a second window than no window at all.
            report_problem(directory.error() + "; starting without the single-instance hand-off");
            return platform::Status::success();
        }
        fs::path lock_path = *directory / (identifier + "-sim");
        fs::path endpoint_path = *directory / (identifier + "-sic");

        int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            report_problem("cannot open " + lock_path.string() + ": " + std::strerror(errno));
            return platform::Status::success();
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock_fd_ = fd;
            open_endpoint(app, endpoint_path);
            return platform::Status::success();
        }
        int lock_error = errno;
        ::close(fd);
        if (lock_error != EWOULDBLOCK) {
            report_problem("cannot lock " + lock_path.string() + ": " + std::strerror(lock_error));
            return platform::Status::success();
        }
        const std::string message = encode_hand_off(own_working_directory(), own_arguments());
        settle_hand_over(app, outcome_of(hand_over(endpoint_path, message)));
        return platform::Status::success();
    }

private:
    void open_endpoint(const platform::AppHandle& app, const fs::path& path) {
        auto opened = HandOffEndpoint::open(path, second_start_receiver(app, callback_));
        if (!opened) {
            report_problem("cannot open the hand-off endpoint " + path.string() + ": " + opened.error());
            return;
        }
        endpoint_ = std::move(*opened);
    }

    SecondInstanceCallback callback_;
    int lock_fd_ = -1;
    std::unique_ptr<HandOffEndpoint> endpoint_;
};

}  // namespace

platform::PluginPtr single_instance_plugin(SecondInstanceCallback on_second_instance) {
    return std::make_shared<SingleInstancePlugin>(std::move(on_second_instance));
}

}  // namespace plugins
