// The parts of the started program's plumbing that the desktop sessions and the start benchmark
// rely on: whole lines out of either stream, output into files, its helpers ended with it, and
// its end seen while a helper still holds its output.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>

#include "test_support/child_process.hpp"
#include "test_support/files.hpp"
#include "test_support/private_home.hpp"
#include "test_support/temporary_folder.hpp"
#include "test_support/wait_until.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

// Builds options that run `script` through /bin/sh -c, so a test can use background jobs,
// redirections and pauses; every other option keeps its default.
ChildProcess::Options shell(const std::string& script) {
    ChildProcess::Options options;
    options.argv = {"/bin/sh", "-c", script};
    return options;
}

// Ended: no such process any more, or one that only waits to be reaped.
bool ended(pid_t pid) {
    // A missing stat file gives no line, so a process that no longer exists counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    // The state letter follows the last ") " because the command name in parentheses may itself
    // hold ") "; for "123 (sleep) Z ..." the letter two past it is 'Z', a zombie.
    const auto state = text.rfind(") ");
    return state != std::string::npos && text[state + 2] == 'Z';
}

TEST(ChildProcessTest, LinesComeWholeFromEitherStreamAndAnUnfinishedLastLineIsNotOne) {
    // Lines are split across writes: "tw" and, after the pause, "o\n" make "two", while "rest"
    // never gets a line end and is not returned as a line; standard error likewise joins "e" and
    // "2\n" into "e2".
    auto options = shell("printf 'one\\ntw'; printf 'e1\\ne' >&2; sleep 0.2; printf 'o\\nrest'; printf '2\\n' >&2");
    options.capture_errors = true;
    ChildProcess child(std::move(options));
    EXPECT_EQ(child.read_line(), "one");
    EXPECT_EQ(child.read_line(), "two");
    EXPECT_EQ(child.read_line(), std::nullopt);
    // A closed output shows that the none above came from the end of the stream and not from
    // patience running out.
    EXPECT_FALSE(child.output_open());
    EXPECT_EQ(child.read_error_line(), "e1");
    EXPECT_EQ(child.read_error_line(), "e2");
    EXPECT_EQ(child.read_error_line(), std::nullopt);
    EXPECT_FALSE(child.errors_open());
    EXPECT_EQ(child.exit_code(), 0);
}

TEST(ChildProcessTest, OutputAndErrorsGoIntoTheFilesGiven) {
    test_support::TemporaryFolder folder;
    auto options = shell("echo out; echo err >&2");
    // Standard output and error go to files here, not into pipes, so the test reads them back from
    // the files once exit_code() has reported the end.
    options.output_file = folder.path() / "out.log";
    options.errors_file = folder.path() / "err.log";
    ChildProcess child(std::move(options));
    EXPECT_EQ(child.exit_code(), 0);
    EXPECT_FALSE(child.output_open());
    EXPECT_EQ(test_support::read_file(folder.path() / "out.log"), "out\n");
    EXPECT_EQ(test_support::read_file(folder.path() / "err.log"), "err\n");
}

TEST(ChildProcessTest, WithAGroupOfItsOwnItsHelpersEndWithIt) {
    // Killed while running, and gone after it ended by itself: both leave no helper behind.
    for (const bool ends_first : {false, true}) {
        SCOPED_TRACE(ends_first ? "ended by itself" : "killed");
        // In the killed case sh waits on its background sleep, so it is still running when killed;
        // in the other case sh exits right after printing, and the sleep's output goes to
        // /dev/null, which keeps it off the output pipe.
        auto options = shell(ends_first ? "sleep 30 >/dev/null & echo $!" : "sleep 30 & echo $!; wait");
        options.own_process_group = true;
        std::optional<pid_t> helper;
        {
            ChildProcess child(std::move(options));
            auto line = child.read_line();
            ASSERT_TRUE(line);
            // The shell printed `$!`, the pid of its background sleep; that helper is checked
            // after the ChildProcess object is gone.
            helper = std::stoi(*line);
            if (ends_first) {
                ASSERT_EQ(child.exit_code(), 0);
                // sh has exited but its helper has not, so only killing the whole group can reach
                // the helper.
                EXPECT_FALSE(ended(*helper));
                child.kill();
            } else {
                child.kill();
                // With SIGKILL (9), this is 128 + 9 = 137.
                EXPECT_EQ(child.exit_code(), 128 + SIGKILL);
            }
        }
        // Checked after the object is destroyed, and repeated for up to 10 s, because the helper
        // can take a moment to go; a zombie already counts as ended.
        EXPECT_TRUE(test_support::wait_until([&] { return ended(*helper); }, 10s));
    }
}

TEST(ChildProcessTest, ItsEndIsSeenWhileAHelperStillHoldsItsOutput) {
    // The background sleep keeps a copy of the output pipe for 30 s after sh exits with 3, so
    // read_until_exit must return on the exit and not on the pipe closing.
    auto options = shell("sleep 30 & echo done; exit 3");
    options.own_process_group = true;
    ChildProcess child(std::move(options));
    EXPECT_EQ(child.read_until_exit(20s), 3);
    EXPECT_EQ(child.output(), "done\n");
    EXPECT_TRUE(child.output_open());  // the helper's copy
}

TEST(ChildProcessTest, AWriteAfterTheInputClosedSaysItWasNotTaken) {
    ChildProcess child(shell("read line; echo \"got $line\""));
    EXPECT_TRUE(child.write("hello\n"));
    EXPECT_TRUE(child.read_until("got hello"));
    // The test closes its end of the child's standard input, so the next write cannot be taken and
    // reports false.
    child.close_input();
    EXPECT_FALSE(child.write("more\n"));
}

TEST(PrivateHomeTest, EveryFolderIsInsideTheRootAndTheRuntimeOneIsTheOwnersAlone) {
    test_support::TemporaryFolder folder;
    const auto env = test_support::private_home(folder.path());
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(env.count(name));
        // rfind with position 0 can only match at the start, so a result of 0 means the value
        // begins with the folder's path.
        EXPECT_EQ(env.at(name).rfind(folder.path().string(), 0), 0u);
    }
    const auto runtime = std::filesystem::status(env.at("XDG_RUNTIME_DIR"));
    EXPECT_TRUE(std::filesystem::is_directory(runtime));
    // Masking with perms::all leaves out the set-id and sticky bits, so only the nine permission
    // bits are compared with owner_all (0700).
    EXPECT_EQ(runtime.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

}  // namespace
