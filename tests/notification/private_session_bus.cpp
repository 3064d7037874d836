/*
 * Runs a private dbus-daemon for one test and points the process at it. The constructor makes a
 * fresh folder under /tmp, and start() writes a session configuration that listens in that folder,
 * spawns the daemon and reads the address the daemon prints. Only after start() succeeds does the
 * constructor save any earlier DBUS_SESSION_BUS_ADDRESS and replace it. The destructor restores or
 * unsets that variable before stop() terminates and reaps the daemon and deletes the folder. A
 * throw inside start() runs stop() before rethrowing, because no destructor runs for a constructor
 * that throws.
 */
#include "private_session_bus.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Declared here so the spawned daemon inherits the test's whole environment.
extern char** environ;

namespace notification_tests {

namespace fs = std::filesystem;

namespace {

// The @FOLDER@ placeholder becomes the temporary folder, so the daemon's socket is created inside
// it and is removed with it. The default policy lets any client send anywhere, eavesdrop and own
// any name.
constexpr const char* configuration = R"XML(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)XML";

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    char name[] = "/tmp/quenda-bus-XXXXXX";
    // mkdtemp rewrites the six X's in place, which is why the name is a writable array and not a
    // string literal.
    if (!::mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    folder_ = name;
    try {
        start();
    } catch (...) {
        stop();
        throw;
    }
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_address_ = old;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

void PrivateSessionBus::start() {
    std::string text = configuration;
    // The 8 is the length of "@FOLDER@". find() is assumed to succeed because the placeholder is
    // in the constant above.
    text.replace(text.find("@FOLDER@"), 8, folder_.string());
    std::ofstream(folder_ / "session.conf") << text;

    int pipe_fds[2];
    // The daemon writes its address into the pipe's write end, named by number in --print-address.
    // The child closes the read end, which only the parent needs.
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    // Its complaints (it cannot raise the file limit without privileges) go to a log, shown
    // only when it fails to start.
    const fs::path log = folder_ / "daemon.log";
    // The child's stderr (descriptor 2) goes to the log, which is truncated on each start and
    // readable only by the owner.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string config_arg = "--config-file=" + (folder_ / "session.conf").string();
    std::string print_arg = "--print-address=" + std::to_string(pipe_fds[1]);
    const char* argv[] = {"dbus-daemon", config_arg.c_str(), "--nofork", print_arg.c_str(), nullptr};
    // posix_spawnp searches PATH. It returns an error number instead of setting errno, hence
    // strerror(spawned) below.
    int spawned = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        ::close(pipe_fds[0]);
        throw std::runtime_error(std::string("cannot start dbus-daemon (package dbus): ") + std::strerror(spawned));
    }
    char buffer[512];
    std::string line;
    // Reads until a newline arrives. EINTR is retried, while end of file or any other error stops
    // the loop with whatever was read so far.
    while (line.find('\n') == std::string::npos) {
        ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_fds[0]);
    // Only the first line is the address. For example, "unix:path=…\n" loses its newline.
    if (auto end = line.find('\n'); end != std::string::npos) line.resize(end);
    // No address at all means the daemon failed, so its logged complaints become the exception
    // text.
    if (line.empty()) {
        std::ifstream in(log);
        std::string complaint((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        throw std::runtime_error("dbus-daemon printed no address: " + complaint);
    }
    address_ = line;
}

PrivateSessionBus::~PrivateSessionBus() {
    if (saved_address_) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_address_->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    stop();
}

void PrivateSessionBus::stop() {
    // A pid_ of -1 means the daemon was never spawned or was already stopped. Resetting pid_
    // afterwards makes a second stop() only remove the folder.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // waitpid is retried on EINTR so the child is always reaped and no zombie is left.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the folder is already gone.
    fs::remove_all(folder_, ignored);
}

}  // namespace notification_tests
