#pragma once
// A start-up timing aid for the start-up benchmark: with QUENDA_TRACE_FIRST_PAINT set, the
// first web view whose page has loaded reports its next drawn frame on standard error as
//   first-paint <CLOCK_MONOTONIC nanoseconds>
// so a caller that noted the same clock before starting the program can tell how long the
// first page took to reach the screen; and the steps of the start on the way there, each the
// first time it comes, as
//   start-step <name> <CLOCK_MONOTONIC nanoseconds>
// Without the variable it does nothing.

#include <webkit2/webkit2.h>

namespace platform::gtk {

void trace_first_paint(WebKitWebView* view);

// `name` is one word: "display-open", "windows-shown", "navigation-started".
void trace_start_step(const char* name);

}  // namespace platform::gtk
