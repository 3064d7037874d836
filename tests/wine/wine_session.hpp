#pragma once
// One Wine session for the whole test run: a private Xvfb, a fresh Wine prefix in the build
// folder (made once: creating one takes seconds) whose display runs at 150 % (144 DPI), and
// its Wine server, kept running until the tests end. Windows programs started through it
// share one desktop, so that input injected by one reaches the hooks of another.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "test_support/child_process.hpp"
#include "test_support/xvfb.hpp"

namespace wine_test {

// The screen of the session, in physical pixels.
inline constexpr int screen_width = 2560;
inline constexpr int screen_height = 1440;

class WineSession {
public:
    // Started on first use; check ok() (why_not() says what is missing).
    static WineSession& get();
    ~WineSession();

    bool ok() const { return why_not_.empty(); }
    const std::string& why_not() const { return why_not_; }

    // A folder of the prefix's drive C: ("Work" is C:\Work for the programs).
    std::filesystem::path drive_c(const std::string& folder) const;

    // Runs a Windows program of the build with these arguments, environment changes and working
    // directory; its standard error is captured (Wine writes its own complaints there too).
    std::unique_ptr<test_support::ChildProcess> start(const std::filesystem::path& program,
                                                      const std::vector<std::string>& args,
                                                      std::map<std::string, std::optional<std::string>> env = {},
                                                      const std::filesystem::path& cwd = {}) const;

private:
    WineSession();
    bool run_quietly(const std::vector<std::string>& command, std::string what);

    std::optional<test_support::Xvfb> xvfb_;
    std::map<std::string, std::optional<std::string>> env_;
    std::string why_not_;
};

// How Wine names a file of the host to a Windows program (drive Z: is the host's root).
std::string windows_path(const std::filesystem::path& path);

}  // namespace wine_test
