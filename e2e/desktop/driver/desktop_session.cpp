#include "desktop_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void ignore_sigpipe() {
    static bool done = [] {
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

}  // namespace

DesktopSession::DesktopSession(Options options) {
    ignore_sigpipe();
    if (!x_.ok()) {
        start_error_ = x_.failure();
        return;
    }
    if (!options.home.empty()) {
        home_ = options.home;
        own_home_ = false;
    } else {
        char home_template[] = "/tmp/quenda-e2e-XXXXXX";
        if (!mkdtemp(home_template)) {
            start_error_ = "no temporary home folder";
            return;
        }
        home_ = home_template;
    }
    stderr_file_ = home_ / "stderr.log";

    int in_fds[2], out_fds[2];
    if (pipe2(in_fds, O_CLOEXEC) != 0 || pipe2(out_fds, O_CLOEXEC) != 0) {
        start_error_ = "no pipes";
        return;
    }
    std::map<std::string, std::string> env{
        {"DISPLAY", x_.display()},
        {"HOME", home_.string()},
        {"XDG_DATA_HOME", (home_ / "data").string()},
        {"XDG_CONFIG_HOME", (home_ / "config").string()},
        {"XDG_CACHE_HOME", (home_ / "cache").string()},
        {"XDG_STATE_HOME", (home_ / "state").string()},
        {"XDG_RUNTIME_DIR", (home_ / "runtime").string()},
        {"NO_AT_BRIDGE", "1"},
    };
    for (const auto& [key, value] : options.env) env[key] = value;
    env_ = env;
    fs::create_directories(home_ / "runtime");
    fs::permissions(home_ / "runtime", fs::perms::owner_all);

    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in_fds[0], 0);
        dup2(out_fds[1], 1);
        int err_fd = open(stderr_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err_fd >= 0) dup2(err_fd, 2);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        std::vector<std::string> args{options.program.string()};
        for (const auto& arg : options.args) args.push_back(arg);
        auto argv = c_strings(args);
        chdir(home_.c_str());
        execv(options.program.c_str(), argv.data());
        _exit(127);
    }
    close(in_fds[0]);
    close(out_fds[1]);
    to_program_ = in_fds[1];
    if (pid_ < 0) {
        start_error_ = "fork failed";
        return;
    }
    reader_ = std::thread([this, fd = out_fds[0]] { read_output(fd); });
}

DesktopSession::~DesktopSession() {
    if (to_program_ >= 0) close(to_program_);
    if (pid_ > 0) {
        if (wait_exit(5s) == -1 && !exited_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        // The engine's helper processes are in the program's process group.
        kill(-pid_, SIGKILL);
    }
    if (reader_.joinable()) reader_.join();
    if (!home_.empty() && own_home_) {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
}

bool DesktopSession::started(std::string* why) const {
    if (why) *why = start_error_;
    return start_error_.empty();
}

void DesktopSession::read_output(int fd) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::lock_guard lock(mutex_);
            if (line.rfind("E2E ", 0) == 0) {
                Json message = Json::parse(line.substr(4), nullptr, false);
                if (message.is_object() && message.contains("ready")) {
                    ++ready_;
                } else if (message.is_object() && message.contains("id") && message["id"].is_number_integer()) {
                    PageResult result;
                    result.ok = message.value("ok", false);
                    if (result.ok) result.value = message.value("value", Json(nullptr));
                    else result.error = message.value("error", std::string("(no error text)"));
                    results_[message["id"].get<long long>()] = std::move(result);
                }
            } else {
                other_lines_.push_back(line);
            }
            changed_.notify_all();
        }
    }
    close(fd);
}

bool DesktopSession::wait_ready(std::chrono::milliseconds timeout, int starts) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this, starts] { return ready_ >= starts; });
}

PageResult DesktopSession::run(const std::string& webview, const std::string& script, std::chrono::milliseconds timeout) {
    long long id;
    {
        std::lock_guard lock(mutex_);
        id = next_id_++;
    }
    std::string line = Json{{"id", id}, {"webview", webview}, {"script", script}}.dump() + "\n";
    if (write(to_program_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return PageResult{false, nullptr, "the program does not take requests"};
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [&] { return results_.count(id) != 0; }))
        return PageResult{false, nullptr, "timed out"};
    return results_[id];
}

bool DesktopSession::wait_until(const std::string& webview, const std::string& script, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        auto result = run(webview, script, 5s);
        if (result.ok && result.value == true) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::vector<std::string> DesktopSession::output_lines() const {
    std::lock_guard lock(mutex_);
    return other_lines_;
}

std::string DesktopSession::error_output() const {
    std::ifstream file(stderr_file_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int DesktopSession::wait_exit(std::chrono::milliseconds timeout) {
    if (exited_) return exit_status_;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(20ms);
    }
}

DesktopSession::Outcome DesktopSession::run_program(const fs::path& program, const std::vector<std::string>& args,
                                                   std::chrono::milliseconds timeout) const {
    Outcome outcome;
    int out_fds[2];
    if (pipe2(out_fds, O_CLOEXEC) != 0) return outcome;
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dup2(out_fds[1], 1);
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 2);
        for (const auto& [key, value] : env_) setenv(key.c_str(), value.c_str(), 1);
        std::vector<std::string> argv_texts{program.string()};
        for (const auto& arg : args) argv_texts.push_back(arg);
        auto argv = c_strings(argv_texts);
        chdir(home_.c_str());
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out_fds[1]);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    pollfd waiting{out_fds[0], POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        if (poll(&waiting, 1, 50) > 0) {
            ssize_t got = read(out_fds[0], buffer, sizeof buffer);
            if (got > 0) outcome.output.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            kill(-child, SIGKILL);
            // What is left in the pipe; helpers that still hold it must not keep us waiting.
            fcntl(out_fds[0], F_SETFL, O_NONBLOCK);
            ssize_t got;
            while ((got = read(out_fds[0], buffer, sizeof buffer)) > 0) outcome.output.append(buffer, static_cast<std::size_t>(got));
            close(out_fds[0]);
            return outcome;
        }
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(out_fds[0]);
    return outcome;
}

std::string DesktopSession::run_on_display(const std::string& command) const {
    std::string full = "DISPLAY=" + display() + " " + command + " 2>/dev/null";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) return "";
    std::string output;
    std::array<char, 512> buffer{};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

bool DesktopSession::screenshot(const fs::path& file) const {
    Display* display = XOpenDisplay(this->display().c_str());
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    bool saved = false;
    if (image) {
        const int width = attributes.width, height = attributes.height;
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                guchar* out = pixels + y * stride + x * 3;
                out[0] = static_cast<guchar>((pixel & image->red_mask) >> 16);
                out[1] = static_cast<guchar>((pixel & image->green_mask) >> 8);
                out[2] = static_cast<guchar>(pixel & image->blue_mask);
            }
        }
        fs::create_directories(file.parent_path());
        saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", nullptr, nullptr);
        g_object_unref(pixbuf);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return saved;
}

fs::path screenshot_path(const std::string& name) { return fs::path(E2E_SCREENSHOT_DIR) / (name + ".png"); }

}  // namespace e2e
