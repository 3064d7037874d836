#include "wine_session.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace wine_test {

namespace fs = std::filesystem;

namespace {

// Runs a command with the session's environment, its output thrown away (the Wine server and
// the desktop started by a command would otherwise hold the test's pipes open for their whole
// life); its exit code.
int run_silent(const std::vector<std::string>& command, const std::map<std::string, std::optional<std::string>>& env) {
    test_support::ChildProcess::Options options;
    options.argv = {"/bin/sh", "-c", "exec \"$@\" >/dev/null 2>&1 </dev/null", "sh"};
    options.argv.insert(options.argv.end(), command.begin(), command.end());
    options.env = env;
    test_support::ChildProcess process(options);
    // Making a prefix is the slow part: a few seconds, more on a loaded machine.
    auto code = process.exit_code(std::chrono::minutes(3));
    return code ? *code : -1;
}

}  // namespace

std::string windows_path(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

WineSession& WineSession::get() {
    static WineSession session;
    return session;
}

WineSession::WineSession() {
    if (std::string(WINE64).empty() || ::access(WINE64, X_OK) != 0) {
        why_not_ = "wine64 is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    xvfb_.emplace(std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24");
    if (!xvfb_->ok()) {
        why_not_ = "Xvfb: " + xvfb_->failure();
        return;
    }
    env_ = {
        {"DISPLAY", xvfb_->display()},
        {"WINEPREFIX", WINE_PREFIX},
        {"WINEDEBUG", "-all"},
        // No .NET or HTML engine installers, no menu entries written into the user's desktop.
        {"WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe="},
        {"KEYBOARD_ONLY", std::nullopt},
    };
    // A fresh prefix each run, so nothing of an earlier run (or Wine version) is left in it.
    std::error_code ignored;
    fs::remove_all(WINE_PREFIX, ignored);
    if (!run_quietly({WINE64, "wineboot", "--init"}, "creating the Wine prefix")) return;
    // 150 %: the screen size the host reports must stay in physical pixels.
    run_quietly({WINE64, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                 "144", "/f"},
                "setting the display to 144 DPI");
    fs::create_directories(drive_c("Work"));
}

WineSession::~WineSession() {
    // Ends the desktop, the services and the Wine server of the prefix.
    if (xvfb_ && xvfb_->ok()) run_silent({WINESERVER, "-k"}, env_);
}

bool WineSession::run_quietly(const std::vector<std::string>& command, std::string what) {
    if (int code = run_silent(command, env_); code != 0) {
        why_not_ = what + " failed (exit code " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

fs::path WineSession::drive_c(const std::string& folder) const { return fs::path(WINE_PREFIX) / "drive_c" / folder; }

std::unique_ptr<test_support::ChildProcess> WineSession::start(const fs::path& program,
                                                               const std::vector<std::string>& args,
                                                               std::map<std::string, std::optional<std::string>> env,
                                                               const fs::path& cwd) const {
    test_support::ChildProcess::Options options;
    options.argv = {WINE64, program.string()};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = env_;
    for (auto& [name, value] : env) options.env[name] = std::move(value);
    options.cwd = cwd;
    options.capture_errors = true;
    return std::make_unique<test_support::ChildProcess>(std::move(options));
}

}  // namespace wine_test
