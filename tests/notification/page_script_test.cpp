// The page script that replaces a page's Notification interface, run under Node in a context
// that stands in for a page (page_script_harness.mjs holds the cases).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "notification/page_script.hpp"

namespace {

// Each parameter names one case in the harness. The page script is written to disk once per suite,
// and Node runs it once per case.
class PageScript : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test binaries running at the same time from overwriting
        // each other's script.
        script_ = std::filesystem::temp_directory_path() /
                  ("quenda-notification-page-script-" + std::to_string(::getpid()) + ".js");
        std::ofstream(script_, std::ios::binary) << plugins::notification::notification_page_script();
    }
    static void TearDownTestSuite() { std::filesystem::remove(script_); }

    // The harness's output and exit status.
    static std::pair<std::string, int> run(const std::string& name) {
        // The macro must expand to a string literal to be pasted between the literals. Names go to
        // the shell unquoted, so they must not contain spaces or shell characters. 2>&1 puts
        // Node's errors into the captured output.
        const std::string command =
            "node " NOTIFICATION_PAGE_HARNESS " " + script_.string() + " " + name + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return {"cannot run node", -1};
        std::string out;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        // pclose gives the raw wait status. It is zero only when node exited normally with code 0.
        return {out, ::pclose(pipe)};
    }

    static inline std::filesystem::path script_;
};

TEST_P(PageScript, Case) {
    auto [out, status] = run(GetParam());
    // The captured output is attached so a failing case shows Node's own message.
    EXPECT_EQ(status, 0) << out;
    // A passing case prints exactly "ok" and a newline, and nothing else.
    EXPECT_EQ(out, "ok\n");
}

INSTANTIATE_TEST_SUITE_P(Node, PageScript,
                         ::testing::Values("plain-text-is-the-title", "options-are-passed-and-nothing-else",
                                           "request-permission-maps-the-answer",
                                           "first-state-comes-from-is-permission-granted", "permission-is-read-only",
                                           "without-the-bridge-nothing-changes", "running-twice-installs-once",
                                           "show-error-and-close-reach-the-page"),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so "permission-is-read-only" becomes
                             // "permission_is_read_only".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
