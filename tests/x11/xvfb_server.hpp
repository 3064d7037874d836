#pragma once
// One private Xvfb per test process, started on first use and stopped when the tests end.
// Starting it points DISPLAY at it, so the code under test and xdotool both find it.

#include <initializer_list>
#include <string>
#include <vector>

namespace x11_test {

// The display name (":N"), or empty with the reason in `why_not` (Xvfb not installed, ...).
std::string shared_xvfb(std::string& why_not);

// Runs xdotool with these arguments against the shared Xvfb; true when it succeeded.
bool xdotool(std::initializer_list<std::string> args);
bool xdotool(const std::vector<std::string>& args);
bool xdotool_installed();

// A display name with no server behind it.
std::string missing_display();

}  // namespace x11_test
