/*
 * Runs one program under test on a private X server, with its own home folder and environment, and
 * talks to it over its standard input and output. A reader thread started by the constructor sorts
 * each output line: lines beginning "E2E " carry JSON that either announces readiness or answers a
 * request by id, and all other lines are kept as plain output. `run` writes a JSON request line
 * and waits on the condition variable until the reader has stored the answer with that id. The
 * mutex guards the ready count, the answers, the other lines and the next id, which the reader
 * thread and callers share. The remaining methods start other programs, commands and screenshots
 * against the same display and home.
 */
#include "desktop_session.hpp"

#include <signal.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "process_snapshot.hpp"
#include "test_support/private_home.hpp"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The function-local static runs the lambda once per process, so SIGPIPE is ignored. A write to
// the program's input after it has gone then fails instead of ending the test process.
void ignore_sigpipe() {
    static bool done = [] {
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

// The program with its arguments, as ChildProcess takes them.
std::vector<std::string> command_line(const fs::path& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

// Each failure stores a reason in start_error_ and returns at once, leaving the session unstarted;
// `started` reports that reason. x_ is a member, so it is built before this body runs.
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
        // mkdtemp fills in the X's in place. own_home_ keeps its default of true, so the
        // destructor removes this folder.
        char home_template[] = "/tmp/quenda-e2e-XXXXXX";
        if (!mkdtemp(home_template)) {
            start_error_ = "no temporary home folder";
            return;
        }
        home_ = home_template;
    }
    stderr_file_ = home_ / "stderr.log";

    env_ = test_support::private_home(home_);
    env_["DISPLAY"] = x_.display();
    env_["NO_AT_BRIDGE"] = "1";
    // The caller's entries come last, so they override both the private-home variables and
    // DISPLAY.
    for (const auto& [key, value] : options.env) env_[key] = value;

    test_support::ChildProcess::Options start;
    start.argv = command_line(options.program, options.args);
    start.env.insert(env_.begin(), env_.end());
    start.cwd = home_;
    start.errors_file = stderr_file_;
    // The engine's helper processes join the program's group, and go with it.
    start.own_process_group = true;
    start.die_with_test = true;
    try {
        program_ = std::make_unique<test_support::ChildProcess>(std::move(start));
    } catch (const std::exception&) {
        start_error_ = "no pipes";
        return;
    }
    if (!program_->started()) {
        start_error_ = "fork failed";
        return;
    }
    // The thread starts only once program_ exists, because read_output dereferences it.
    reader_ = std::thread([this] { read_output(); });
}

// The order matters. Closing input and then killing the program ends its output, which is the only
// way read_output's loop stops; only then can the join return. program_ is reset after the join
// because the reader uses it.
DesktopSession::~DesktopSession() {
    if (program_) {
        program_->close_input();
        (void)program_->exit_code(5s);
        program_->kill();
    }
    if (reader_.joinable()) reader_.join();
    program_.reset();
    if (!home_.empty() && own_home_) {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
}

bool DesktopSession::started(std::string* why) const {
    if (why) *why = start_error_;
    return start_error_.empty();
}

void DesktopSession::read_output() {
    for (;;) {
        // With no line after one second and output still open, the loop simply polls again.
        std::optional<std::string> line = program_->read_line(1s);
        if (!line) {
            if (!program_->output_open()) break;
            continue;
        }
        std::lock_guard lock(mutex_);
        // rfind at position 0 is a prefix test. The parse does not throw, so malformed JSON yields
        // a value that is not an object and is silently dropped.
        if (line->rfind("E2E ", 0) == 0) {
            Json message = Json::parse(line->substr(4), nullptr, false);
            if (message.is_object() && message.contains("ready")) {
                ++ready_;
            } else if (message.is_object() && message.contains("id") && message["id"].is_number_integer()) {
                PageResult result;
                result.ok = message.value("ok", false);
                if (result.ok) result.value = message.value("value", Json(nullptr));
                else result.error = message.value("error", std::string("(no error text)"));
                // An answer arriving again for the same id replaces the earlier one.
                results_[message["id"].get<long long>()] = std::move(result);
            }
        } else {
            other_lines_.push_back(*line);
        }
        // Waiters are woken after every line, control line or not; each waiter rechecks its own
        // predicate.
        changed_.notify_all();
    }
}

bool DesktopSession::wait_ready(std::chrono::milliseconds timeout, int starts) {
    std::unique_lock lock(mutex_);
    // ready_ counts every ready message, so starts = 2 returns true only after the second one.
    return changed_.wait_for(lock, timeout, [this, starts] { return ready_ >= starts; });
}

PageResult DesktopSession::run(const std::string& webview, const std::string& script, std::chrono::milliseconds timeout) {
    long long id;
    {
        std::lock_guard lock(mutex_);
        // Only the id is taken under the lock; the write happens unlocked so the reader thread is
        // never held up by it.
        id = next_id_++;
    }
    std::string line = Json{{"id", id}, {"webview", webview}, {"script", script}}.dump() + "\n";
    if (!program_ || !program_->write(line))
        return PageResult{false, nullptr, "the program does not take requests"};
    std::unique_lock lock(mutex_);
    // Answers stay in results_ after they are returned, so each id's entry is copied out and kept.
    if (!changed_.wait_for(lock, timeout, [&] { return results_.count(id) != 0; }))
        return PageResult{false, nullptr, "timed out; the program then:\n" + describe_program(pid())};
    return results_[id];
}

bool DesktopSession::wait_until(const std::string& webview, const std::string& script, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each attempt gets its own 5-second limit, so the last attempt may run past the overall
        // deadline by up to that much.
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

// The whole stderr log is read again on each call, so it includes everything written so far.
std::string DesktopSession::error_output() const {
    std::ifstream file(stderr_file_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int DesktopSession::wait_exit(std::chrono::milliseconds timeout) {
    if (!program_) return -1;
    return program_->exit_code(timeout).value_or(-1);
}

DesktopSession::Outcome DesktopSession::run_program(const fs::path& program, const std::vector<std::string>& args,
                                                   std::chrono::milliseconds timeout) const {
    Outcome outcome;
    test_support::ChildProcess::Options start;
    start.argv = command_line(program, args);
    start.env.insert(env_.begin(), env_.end());
    start.cwd = home_;
    // If the child cannot be created, the exception is swallowed and the outcome stays at exit
    // code -1 with empty output.
    start.errors_file = "/dev/null";
    start.own_process_group = true;
    try {
        test_support::ChildProcess child(std::move(start));
        child.close_input();
        outcome.exit_code = child.read_until_exit(timeout).value_or(-1);
        // Its helpers too, whether it ended in time or not.
        child.kill();
        outcome.output = child.output();
    } catch (const std::exception&) {
    }
    return outcome;
}

std::string DesktopSession::run_on_display(const std::string& command) const {
    // The command goes through the shell, so quoting is the caller's job; its error output is
    // discarded.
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
                // The shifts assume the masks sit in bits 16–23, 8–15 and 0–7, as with the 24-bit
                // Xvfb screen this session sets up.
                unsigned long pixel = XGetPixel(image, x, y);
                // The pixbuf has no alpha, so each pixel takes 3 bytes; rows are addressed by the
                // pixbuf's own stride, which may be padded.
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
