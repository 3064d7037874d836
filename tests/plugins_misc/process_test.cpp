// The process plug-in: exit ends the event loop with the page's code; restart ends it and
// starts the same program again with the same arguments, in place.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "headless/headless.hpp"
#include "platform/process.hpp"
#include "plugins/plugins.hpp"
#include "test_support/page_app.hpp"

// The current environment, passed unchanged to posix_spawn.
extern char** environ;

using platform::Json;
using platform::headless::TestApp;

namespace {

// Builds a headless application with only the process plug-in. A failed start is recorded without
// stopping the test.
std::unique_ptr<TestApp> start_app() {
    TestApp::Options options;
    options.plugins = {plugins::process_plugin()};
    auto app = std::make_unique<TestApp>(options, platform::headless::test_context());
    EXPECT_TRUE(app->started());
    return app;
}

platform::CallAnswer call(TestApp& app, const std::string& command, Json args) {
    return test_support::page_call(app.backend(), command, std::move(args)).answer;
}

}  // namespace

TEST(ProcessPlugin, ExitEndsTheLoopWithThePagesCode) {
    // The codes include -1, and finished must give back each code exactly as the page sent it.
    for (int code : {0, 3, 101, -1}) {
        SCOPED_TRACE(code);
        auto app = start_app();
        EXPECT_TRUE(call(*app, "process:exit", {{"code", code}}).resolved);
        auto finished = app->finished(std::chrono::seconds(20));
        ASSERT_TRUE(finished.has_value()) << "the loop did not end";
        ASSERT_TRUE(finished->ok()) << finished->error();
        EXPECT_EQ(finished->value(), code);
    }
    // Exits alone must never mark a restart as requested.
    EXPECT_FALSE(platform::restart_requested());
}

TEST(ProcessPlugin, ExitRefusesCodesThatAreNotIntegers) {
    auto app = start_app();
    // 4294967296 is 2^32, which does not fit a 32-bit integer, and 1.5 and "1" are not integers,
    // so all are refused.
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json::object(), "missing required key code"},
        {{{"code", "1"}}, "expected i32"},
        {{{"code", 1.5}}, "expected i32"},
        {{{"code", 4294967296LL}}, "expected i32"},
    };
    for (const auto& [args, reason] : cases) {
        auto answer = call(*app, "process:exit", args);
        EXPECT_FALSE(answer.resolved) << args.dump();
        EXPECT_NE(answer.message.find("invalid args `code` for command `process:exit`"), std::string::npos) << answer.message;
        EXPECT_NE(answer.message.find(reason), std::string::npos) << answer.message;
    }
    // Waits 50 ms: after refused exits the loop must still be running.
    EXPECT_FALSE(app->finished(std::chrono::milliseconds(50)).has_value()) << "a refused exit ended the program";
}

TEST(ProcessPlugin, RestartStartsTheSameProgramAgainWithTheSameArguments) {
    // The pid in the log's name keeps concurrent test runs apart.
    auto log = std::filesystem::temp_directory_path() / ("quenda-restart-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(log);
    ::setenv("QUENDA_RESTART_LOG", log.c_str(), 1);
    ::unsetenv("QUENDA_RESTART_FD");

    // An argument with a space, a $ that must stay unexpanded and an empty argument: posix_spawn
    // passes them without a shell.
    std::vector<std::string> arguments{QUENDA_RESTART_PROBE, "two words", "--flag=$HOME", ""};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, QUENDA_RESTART_PROBE, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::unsetenv("QUENDA_RESTART_LOG");

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream file(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::filesystem::remove(log);
    // The probe writes each argument in brackets, so the empty argument shows as [].
    std::string started_with = std::string("[") + QUENDA_RESTART_PROBE + "][two words][--flag=$HOME][]";
    // One line from the first start and one from the relaunch.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], started_with);
    // The same program and arguments, and nothing left open from the first start.
    EXPECT_EQ(lines[1], started_with + " fd-closed");
}
