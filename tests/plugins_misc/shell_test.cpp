// The shell plug-in's open, with a stand-in xdg-open first in PATH that records the arguments
// it was given: web and mail addresses reach it as one argument each; nothing else reaches it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "headless/headless.hpp"
#include "plugins/plugins.hpp"
#include "test_support/files.hpp"
#include "test_support/page_app.hpp"
#include "test_support/scoped_environment.hpp"
#include "test_support/temporary_folder.hpp"

namespace fs = std::filesystem;
using platform::Json;
using platform::headless::TestApp;

namespace {

// Puts a temporary folder first in PATH with an xdg-open script that records the arguments it gets
// in the file named by QUENDA_OPENED.
class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temporary_.path();
        record_ = folder_ / "opened";
        const char* path = std::getenv("PATH");
        // An unset PATH leaves just the folder followed by a colon.
        environment_.set("PATH", folder_.string() + ":" + (path ? path : ""));
        environment_.set("QUENDA_OPENED", record_.string());
        install_opener(0);
        TestApp::Options options;
        options.plugins = {plugins::shell_plugin()};
        app_ = std::make_unique<TestApp>(options, platform::headless::test_context());
        ASSERT_TRUE(app_->started());
    }

    void TearDown() override { app_.reset(); }

    // The stand-in writes its argument count, then each argument on a line, and exits with `code`.
    void install_opener(int code) {
        auto script = folder_ / "xdg-open";
        // printf prints $# and then each argument on its own line, replacing the record each time
        // it runs.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QUENDA_OPENED\"\nexit " << code << "\n";
        ::chmod(script.c_str(), 0755);
    }

    platform::CallAnswer open(Json args) { return test_support::page_call(app_->backend(), "shell:open", std::move(args)).answer; }

    // Removes the record after reading it, so later checks see a file only if the opener ran
    // again.
    std::string opened() {
        std::string text = test_support::read_file(record_);
        fs::remove(record_);
        return text;
    }

    test_support::TemporaryFolder temporary_{"quenda-shell"};
    test_support::ScopedEnvironment environment_;
    fs::path folder_;
    fs::path record_;
    std::unique_ptr<TestApp> app_;
};

}  // namespace

TEST_F(ShellOpen, WebAndMailAddressesReachTheOpenerAsOneArgument) {
    // Addresses reach the opener normalized: scheme and host lowercased, "/" added to an empty
    // path, spaces as %20, while ; & $( ) stay as they are. The "1" line shows no shell split
    // them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://example.com/", "https://example.com/"},
        {"http://example.com", "http://example.com/"},
        {"https://example.com/a b?q=1;rm -rf ~&x=$(id)", "https://example.com/a%20b?q=1;rm%20-rf%20~&x=$(id)"},
        {"HTTPS://Example.COM/Path", "https://example.com/Path"},
        {"mailto:support@example.com?subject=Hi there", "mailto:support@example.com?subject=Hi%20there"},
    };
    for (const auto& [address, argument] : cases) {
        SCOPED_TRACE(address);
        auto answer = open({{"path", address}});
        EXPECT_TRUE(answer.resolved) << answer.message;
        EXPECT_EQ(opened(), "1\n" + argument + "\n");
    }
}

// Refused addresses must give both the specific reason and the list of allowed schemes.
TEST_F(ShellOpen, EverythingElseIsRefusedBeforeAnyProgramRuns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file:///etc/passwd", "file: addresses are not opened"},
        {"javascript:alert(1)", "javascript: addresses are not opened"},
        {"ftp://example.com/x", "ftp: addresses are not opened"},
        {"smb://server/share", "smb: addresses are not opened"},
        {"/usr/bin/xterm", "not an address"},
        {"xterm", "not an address"},
        {"--help", "not an address"},
        {"", "not an address"},
    };
    for (const auto& [address, reason] : cases) {
        SCOPED_TRACE(address);
        auto answer = open({{"path", address}});
        EXPECT_FALSE(answer.resolved);
        EXPECT_NE(answer.message.find(reason), std::string::npos) << answer.message;
        EXPECT_NE(answer.message.find("only http, https and mailto"), std::string::npos) << answer.message;
        // A missing record means the script never ran.
        EXPECT_FALSE(fs::exists(record_)) << "the opener ran for " << address;
    }

    // A with argument naming a program is refused, even for an allowed address.
    auto with_program = open({{"path", "https://example.com/"}, {"with", "firefox"}});
    EXPECT_FALSE(with_program.resolved);
    EXPECT_FALSE(fs::exists(record_));
    auto no_path = open(Json::object());
    EXPECT_FALSE(no_path.resolved);
    EXPECT_NE(no_path.message.find("invalid args `path` for command `shell:open`"), std::string::npos) << no_path.message;
}

TEST_F(ShellOpen, AFailingOrMissingOpenerIsReported) {
    install_opener(3);
    auto failed = open({{"path", "https://example.com/"}});
    EXPECT_FALSE(failed.resolved);
    // The script exits with 3, and the message must carry that status.
    EXPECT_NE(failed.message.find("exit status 3"), std::string::npos) << failed.message;

    ::setenv("PATH", folder_.c_str(), 1);
    fs::remove(folder_ / "xdg-open");
    auto missing = open({{"path", "https://example.com/"}});
    EXPECT_FALSE(missing.resolved);
    EXPECT_NE(missing.message.find("could not start xdg-open"), std::string::npos) << missing.message;
}
