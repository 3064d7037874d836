/*
 * Measures how long a program takes to draw its first frame. It is started with a fresh private
 * home, the given display and first-paint tracing on, and its standard error is read line by line.
 * Monotonic timestamps from first-paint and start-step lines become milliseconds since just before
 * launch; then the process is killed and the home removed. median summarises repeated runs.
 */
#include "first_paint.hpp"

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>

#include "test_support/child_process.hpp"
#include "test_support/private_home.hpp"

namespace bench {

namespace fs = std::filesystem;

namespace {

// The same clock the child stamps its lines with, so timestamps from both processes can be
// subtracted.
long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

double time_to_first_paint(const fs::path& program, const std::string& display) {
    return first_paint_with_steps(program, display).ms;
}

FirstPaint first_paint_with_steps(const fs::path& program, const std::string& display) {
    // mkdtemp replaces the X's in place; on failure a default FirstPaint comes back.
    char home_template[] = "/tmp/quenda-bench-XXXXXX";
    if (!mkdtemp(home_template)) return {};
    const fs::path home = home_template;
    test_support::ChildProcess::Options start;
    start.argv = {program.string()};
    for (const auto& [name, value] : test_support::private_home(home)) start.env[name] = value;
    start.env["DISPLAY"] = display;
    start.env["QUENDA_TRACE_FIRST_PAINT"] = "1";
    start.env["NO_AT_BRIDGE"] = "1";
    start.output_file = "/dev/null";
    start.capture_errors = true;
    // The engine's helper processes join the program's group, and go with it.
    start.own_process_group = true;
    FirstPaint result;
    {
        // Taken before the child starts, so the spawn time counts.
        const long long started = monotonic_ns();
        test_support::ChildProcess child(std::move(start));
        child.close_input();
        double& elapsed = result.ms;
        const long long deadline = started + 30'000'000'000LL;
        // Runs until a first-paint line makes ms non-negative or 30 seconds pass; start-step lines
        // seen before that are kept.
        while (elapsed < 0 && monotonic_ns() < deadline) {
            const auto left = std::chrono::nanoseconds(deadline - monotonic_ns());
            std::optional<std::string> line =
                child.read_error_line(std::chrono::ceil<std::chrono::milliseconds>(left));
            if (!line) {
                // No line while the error stream is still open was a timeout, so the loop waits
                // again; a closed stream means the child is gone.
                if (!child.errors_open()) break;
                continue;
            }
            std::istringstream words(*line);
            std::string kind, name;
            long long at = 0;
            // With started at 1,000,000,000 and the line "first-paint 1250000000", ms becomes 250;
            // the first word read is the tag itself.
            if (line->rfind("first-paint ", 0) == 0 && (words >> kind >> at)) elapsed = (at - started) / 1e6;
            else if (line->rfind("start-step ", 0) == 0 && (words >> kind >> name >> at))
                result.steps[name] = (at - started) / 1e6;
        }
        // Ends the run as soon as the loop stops, before the home is removed.
        child.kill();
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return result;
}

// Takes a copy so the caller's order is untouched; an empty list gives -1, and an even count takes
// the upper middle: {4, 1, 3, 2} gives 3.
double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
