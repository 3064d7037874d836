#include "test_support/xvfb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

Xvfb::Xvfb(const std::string& screen) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        failure_ = "cannot create a pipe for Xvfb";
        return;
    }
    // Everything the child needs is made before the fork: it only calls what is safe there.
    const int write_fd = fcntl(fds[1], F_DUPFD, 0);  // without close-on-exec: the server writes its number there
    const std::string fd_text = std::to_string(write_fd);
    pid_ = fork();
    if (pid_ == 0) {
        // Quiet, in a process group of its own, and never outliving its parent.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (write_fd >= 0) close(write_fd);
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        failure_ = "cannot start Xvfb";
        return;
    }
    // The number comes once the server accepts connections.
    std::string number;
    pollfd waiting{fds[0], POLLIN, 0};
    while (poll(&waiting, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) failure_ = "Xvfb did not start";
    else display_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace test_support
