// A second start of the program: the running instance's report line, the "single-instance"
// event and window "main" brought forward; and the hand-off itself between two real processes
// through the single-instance plug-in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "host_test_support.hpp"
#include "start/second_instance.hpp"
#include "test_support/child_process.hpp"

using host_test::TempDir;
using platform::headless::TestApp;

namespace fs = std::filesystem;

TEST(SecondStartReport, QuotesEveryArgumentAndLeavesTheDirectoryAsItIs) {
    struct Case {
        std::vector<std::string> args;
        std::string cwd;
        std::string line;
    } cases[] = {
        {{"C:\\Program Files\\Quenda\\quenda.exe", "--hidden"}, "C:\\Work",
         "Quenda, [\"C:\\\\Program Files\\\\Quenda\\\\quenda.exe\", \"--hidden\"], C:\\Work"},
        {{"/usr/bin/quenda", "say \"hi\"", "line\nbreak", "tab\there", "esc\x1b", "nul\0x"}, "/home/a b",
         "Quenda, [\"/usr/bin/quenda\", \"say \\\"hi\\\"\", \"line\\nbreak\", \"tab\\there\", \"esc\\u{1b}\", \"nul\"], "
         "/home/a b"},
        {{"q", "", "日本", "cr\r"}, "", "Quenda, [\"q\", \"\", \"日本\", \"cr\\r\"], "},
        {{}, "/", "Quenda, [], /"},
    };
    for (const auto& c : cases) EXPECT_EQ(quenda::second_start_report("Quenda", c.args, c.cwd), c.line);
    // Built with explicit length 3 so the NUL reaches the function, which prints it as \0.
    EXPECT_EQ(quenda::second_start_report("Quenda", {std::string("a\0b", 3)}, "/"), "Quenda, [\"a\\0b\"], /");
}

// The dumped text pins key order, args before cwd; an empty list and an empty directory still
// appear.
TEST(SecondStartEvent, PayloadHasArgsThenCwd) {
    EXPECT_EQ(quenda::single_instance_payload({"C:\\quenda.exe", "--hidden"}, "C:\\Work").dump(),
              R"({"args":["C:\\quenda.exe","--hidden"],"cwd":"C:\\Work"})");
    EXPECT_EQ(quenda::single_instance_payload({}, "").dump(), R"({"args":[],"cwd":""})");
}

// The product name in the line comes from the test context. The event goes out with no target, and
// the listener on "main" makes received_events count one. CapturedFd takes the descriptor itself,
// so output not written through std::cout is caught as well. Main is shown, then focused.
TEST(SecondInstance, ReportsEmitsToEveryoneAndBringsMainForward) {
    TestApp app({}, platform::headless::test_context());
    auto handle = app.started();
    ASSERT_TRUE(handle);
    app.backend().listen("main", "single-instance", std::nullopt);
    host_test::CapturedFd out(STDOUT_FILENO);
    quenda::on_second_instance(*handle, {"/opt/quenda", "a", "b", "c"}, "/home/ada");
    app.backend().drain();
    EXPECT_EQ(out.text(), "Quenda Test, [\"/opt/quenda\", \"a\", \"b\", \"c\"], /home/ada\n");
    auto deliveries = app.backend().deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].event, "single-instance");
    EXPECT_FALSE(deliveries[0].target);  // every window and web view
    EXPECT_EQ(deliveries[0].payload.dump(), R"({"args":["/opt/quenda","a","b","c"],"cwd":"/home/ada"})");
    EXPECT_EQ(app.backend().received_events().size(), 1u);
    EXPECT_EQ(app.backend().window("main")->operations, (std::vector<std::string>{"show", "focus"}));
    EXPECT_TRUE(app.backend().window("main")->focused);
}

// With no windows configured, the line is still printed and the event still delivered once.
TEST(SecondInstance, WithoutWindowMainTheStartIsStillReported) {
    auto context = platform::headless::test_context();
    context.config.windows.clear();
    TestApp app({}, context);
    auto handle = app.started();
    ASSERT_TRUE(handle);
    host_test::CapturedFd out(STDOUT_FILENO);
    quenda::on_second_instance(*handle, {"/opt/quenda"}, "/");
    app.backend().drain();
    EXPECT_EQ(out.text(), "Quenda Test, [\"/opt/quenda\"], /\n");
    EXPECT_EQ(app.backend().deliveries().size(), 1u);
}

namespace {

// One run of the probe program with its own runtime directory, from the directory `cwd`.
class Probe : public test_support::ChildProcess {
public:
    // Runs the probe with args after its own path, from cwd. XDG_RUNTIME_DIR is the test's runtime
    // directory, where the lock and endpoint files that tests open by name live; KEYBOARD_ONLY is
    // passed as nullopt.
    Probe(const fs::path& runtime_dir, const std::vector<std::string>& args, const fs::path& cwd,
          bool capture_errors = false)
        : ChildProcess(options(runtime_dir, args, cwd, capture_errors)) {}

private:
    static Options options(const fs::path& runtime_dir, const std::vector<std::string>& args, const fs::path& cwd,
                           bool capture_errors) {
        Options options;
        options.capture_errors = capture_errors;
        options.argv = {SECOND_INSTANCE_PROBE};
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        options.env = {{"XDG_RUNTIME_DIR", runtime_dir.string()}, {"KEYBOARD_ONLY", std::nullopt}};
        options.cwd = cwd;
        return options;
    }
};

// A Unix stream socket at `path`, connected (or bound and listening), or -1.
int unix_socket(const fs::path& path, bool listening) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    bool ok = listening ? ::bind(fd, raw, sizeof address) == 0 && ::listen(fd, 8) == 0
                        : ::connect(fd, raw, sizeof address) == 0;
    if (ok) return fd;
    ::close(fd);
    return -1;
}

// A client of the hand-off endpoint that sends a byte every 300 ms and never ends its message.
class TricklingClient {
public:
    // The thread sends one "x" every 300 ms until stopped or a send fails; MSG_NOSIGNAL turns a
    // closed peer into an error return instead of SIGPIPE.
    explicit TricklingClient(const fs::path& endpoint) : fd_(unix_socket(endpoint, false)) {
        thread_ = std::thread([this] {
            while (!stop_ && ::send(fd_, "x", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    }
    // stop_ is set before join, so the thread ends after at most one more 300 ms sleep.
    ~TricklingClient() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class TwoProcesses : public ::testing::Test {
protected:
    // The runtime directory is owner-only (0700) before any probe uses it.
    void SetUp() override {
        fs::create_directory(runtime());
        fs::permissions(runtime(), fs::perms::owner_all);
        fs::create_directory(work());
    }
    fs::path runtime() const { return root_.path() / "run"; }
    // The name holds a backslash and a space, legal in a Unix file name, to show the directory
    // reaches the running instance unchanged. canonical resolves links in the temporary root, so
    // the expected text carries a path without symbolic links.
    fs::path work() const { return fs::canonical(root_.path()) / "C:\\Work dir"; }
    fs::path lock_file() const { return runtime() / "app.quenda.test.app-sim"; }
    fs::path endpoint() const { return runtime() / "app.quenda.test.app-sic"; }

    TempDir root_;
};

}  // namespace

// The first probe must print "ready" before the second starts, so the second meets a running
// instance rather than a free lock.
TEST_F(TwoProcesses, ASecondStartIsHandedOverAndEndsWithExitCodeZero) {
    Probe first(runtime(), {}, root_.path());
    ASSERT_TRUE(first.read_until("ready\n")) << first.output();

    Probe second(runtime(), {"a", "b|c"}, work());
    EXPECT_EQ(second.exit_code(), 0);
    second.read_until("\n");  // whatever it wrote before it ended
    EXPECT_EQ(second.output(), "");  // it never built a window or ran setup

    // The expected list has "b" and "c" apart, so the argument "b|c" reaches the running instance
    // split at the bar, after the probe's own path. The report puts spaces after commas, the JSON
    // payload none, and the directory is dumped as JSON so its backslash is escaped.
    std::string args = std::string("\"") + SECOND_INSTANCE_PROBE + "\", \"a\", \"b\", \"c\"";
    std::string json_args = std::string("[\"") + SECOND_INSTANCE_PROBE + "\",\"a\",\"b\",\"c\"]";
    ASSERT_TRUE(first.read_until("main: show,focus,\n")) << first.output();
    EXPECT_EQ(first.output(), "ready\nQuenda Test, [" + args + "], " + work().string() +
                                  "\nevent: single-instance {\"args\":" + json_args + ",\"cwd\":" +
                                  platform::Json(work().string()).dump() + "}\nmain: show,focus,\n");

    // Closing standard input ends the probe's reader loop, which exits the app with 0.
    first.close_input();
    EXPECT_EQ(first.exit_code(), 0);
}

// A lock held by the test with no endpoint makes the probe start as its own instance instead of
// waiting or failing.
TEST_F(TwoProcesses, AHeldLockWithoutEndpointStartsAFurtherInstance) {
    int lock = ::open((runtime() / "app.quenda.test.app-sim").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    Probe further(runtime(), {"x"}, root_.path());
    EXPECT_TRUE(further.read_until("ready\n")) << further.output();
    further.close_input();
    EXPECT_EQ(further.exit_code(), 0);
    ::close(lock);
}

// The block destroys the killed probe before the next starts; its endpoint file remains, yet the
// next probe must become the first instance and then take a hand-off.
TEST_F(TwoProcesses, AnInstanceThatDiedLeavesNothingThatBlocksTheNext) {
    {
        Probe killed(runtime(), {}, root_.path());
        ASSERT_TRUE(killed.read_until("ready\n"));
        killed.kill();
    }
    EXPECT_TRUE(fs::exists(runtime() / "app.quenda.test.app-sic"));  // its endpoint is stale now

    Probe next(runtime(), {}, root_.path());
    ASSERT_TRUE(next.read_until("ready\n")) << next.output();
    Probe second(runtime(), {"--hidden"}, work());
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_TRUE(next.read_until("main: show,focus,\n")) << next.output();
    EXPECT_NE(next.output().find("\"--hidden\"], " + work().string() + "\n"), std::string::npos) << next.output();
}

// The slow client stays connected throughout; the second start must still end within 6 s, with 20
// s only as the outer wait.
TEST_F(TwoProcesses, AClientThatTricklesBytesDoesNotHoldUpASecondStart) {
    Probe first(runtime(), {}, root_.path());
    ASSERT_TRUE(first.read_until("ready\n")) << first.output();
    TricklingClient slow(endpoint());
    ASSERT_TRUE(slow.connected());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the running instance is reading it

    auto started = std::chrono::steady_clock::now();
    Probe second(runtime(), {"after"}, work());
    EXPECT_EQ(second.exit_code(std::chrono::seconds(20)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6))
        << "the slow client held the hand-off up beyond its deadline";
    EXPECT_TRUE(first.read_until("main: show,focus,\n")) << first.output();
    EXPECT_NE(first.output().find("\"after\"], " + work().string() + "\n"), std::string::npos) << first.output();
    first.close_input();
    EXPECT_EQ(first.exit_code(), 0);
}

// Nothing is ever accepted on stuck, so the second start gets no answer: it must give up after
// about 10 s, checked between 9 and 15, exit with 1, write the stderr line and print nothing on
// stdout.
TEST_F(TwoProcesses, ASecondStartThatGetsNoAnswerSaysSoAndEnds) {
    // A running instance that holds the lock and takes connections, but never reads or answers.
    int lock = ::open(lock_file().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    int stuck = unix_socket(endpoint(), true);
    ASSERT_GE(stuck, 0);

    auto started = std::chrono::steady_clock::now();
    Probe second(runtime(), {"--hidden"}, work(), true);
    auto code = second.exit_code(std::chrono::seconds(20));
    auto waited = std::chrono::steady_clock::now() - started;
    second.read_to_end(std::chrono::seconds(2));
    EXPECT_EQ(code, 1) << "it waited without a limit";
    EXPECT_GE(waited, std::chrono::seconds(9));
    EXPECT_LT(waited, std::chrono::seconds(15));
    EXPECT_EQ(second.errors(), "single-instance: the running instance did not answer within 10 s; this start ends\n");
    EXPECT_EQ(second.output(), "") << "it started as an instance of its own";
    ::close(stuck);
    ::close(lock);
}
