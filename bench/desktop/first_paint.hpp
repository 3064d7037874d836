#pragma once
// Start-up figures shared by the desktop benchmarks: how long a program takes from its start to
// its first drawn frame, and the median of a few rounds.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Starts the program with a fresh home on the display and QUENDA_TRACE_FIRST_PAINT set;
// milliseconds from the fork to the frame it reports on standard error ("first-paint <ns>",
// CLOCK_MONOTONIC), or a negative number when it reported none within 30 seconds.
double time_to_first_paint(const std::filesystem::path& program, const std::string& display);

// The same start, with the steps the program reports on the way ("start-step <name> <ns>"), each
// in milliseconds from the fork; `ms` is negative when no frame was reported.
struct FirstPaint {
    double ms = -1;
    std::map<std::string, double> steps;
};
FirstPaint first_paint_with_steps(const std::filesystem::path& program, const std::string& display);

// The middle value (the upper one of an even count); -1 for none.
double median(std::vector<double> values);

}  // namespace bench
