// The single-instance plug-in on Windows: the first start of the program creates a named mutex
// (the instance lock, identifier + "-sim") and holds it for its whole life, and keeps a hidden
// hand-off window; a later start finds the lock there, hands its working directory and
// arguments to that window, waits until they have been handled and ends with exit code 0
// before any window of its own exists.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "hand_off_window_win32.hpp"
#include "hand_over_outcome.hpp"
#include "platform/app_builder.hpp"
#include "plugins/plugins.hpp"
#include "second_start_receiver.hpp"
#include "wide_text_win32.hpp"

namespace plugins {

using namespace single_instance;

namespace {

// This process's command line as it was started, program path first.
std::vector<std::string> own_arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments) return args;
    for (int i = 0; i < count; ++i) args.push_back(utf8_from_wide(arguments[i]));
    ::LocalFree(arguments);
    return args;
}

std::string own_working_directory() {
    DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring directory(size, L'\0');
    DWORD length = ::GetCurrentDirectoryW(size, directory.data());
    directory.resize(length < size ? length : 0);
    return utf8_from_wide(directory);
}

HandOverOutcome outcome_of(HandOver hand_over) {
    switch (hand_over) {
        case HandOver::handed:
            return HandOverOutcome::handed;
        case HandOver::no_answer:
            return HandOverOutcome::no_answer;
        case HandOver::no_window:
        case HandOver::refused:
            break;
    }
    // The lock is held but no window took the hand-off (none yet, or its instance is ending):
    // start as a further instance, without a hand-off window of its own.
    return HandOverOutcome::not_taken;
}

class SingleInstancePlugin : public platform::Plugin {
public:
    explicit SingleInstancePlugin(SecondInstanceCallback callback) : callback_(std::move(callback)) {}

    ~SingleInstancePlugin() override {
        // The window goes first, so no second start finds it while the lock is already free.
        window_.reset();
        if (lock_) ::CloseHandle(lock_);
    }

    std::string name() const override { return "single-instance"; }

    platform::Status initialize(const platform::AppHandle& app) override {
        const std::string& identifier = platform::app_context(app).config.identifier;
        HANDLE lock = ::CreateMutexW(nullptr, TRUE, wide_from_utf8(identifier + "-sim").c_str());
        DWORD lock_error = ::GetLastError();
        if (!lock) {
            // Better a second window than no window at all.
            report_problem("cannot create the instance lock, system error " + std::to_string(lock_error) +
                           "; starting without the single-instance hand-off");
            return platform::Status::success();
        }
        if (lock_error != ERROR_ALREADY_EXISTS) {
            lock_ = lock;
            open_window(app, identifier);
            return platform::Status::success();
        }
        // Only the first instance holds the lock: once it ends, the next start is the first again.
        ::CloseHandle(lock);
        const std::string message = encode_hand_off(own_working_directory(), own_arguments());
        settle_hand_over(app, outcome_of(hand_over_to_window(identifier, message)));
        return platform::Status::success();
    }

private:
    void open_window(const platform::AppHandle& app, const std::string& identifier) {
        auto opened = HandOffWindow::open(identifier, second_start_receiver(app, callback_));
        if (!opened) {
            report_problem("cannot create the hand-off window: " + opened.error());
            return;
        }
        window_ = std::move(*opened);
    }

    SecondInstanceCallback callback_;
    HANDLE lock_ = nullptr;
    std::unique_ptr<HandOffWindow> window_;
};

}  // namespace

platform::PluginPtr single_instance_plugin(SecondInstanceCallback on_second_instance) {
    return std::make_shared<SingleInstancePlugin>(std::move(on_second_instance));
}

}  // namespace plugins
