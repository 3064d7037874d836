#pragma once
// The program as a user runs it, for the desktop benchmarks: the desktop test host with the
// interface in window "main", and webapp windows opened on sites of a local server the way the
// window launcher opens them.

#include <memory>
#include <string>

#include "desktop_session.hpp"
#include "local_site.hpp"

namespace bench {

// A session of the test host with the interface in window "main", its page loaded; none (with a
// line on standard output) when it did not start.
std::unique_ptr<e2e::DesktopSession> start_interface_session();

// Opens `count` webapp windows ("w0", "w1", ... of group "bench") on `site`'s page `path`, side
// by side near the top-left corner, and waits for their toolbar pages; false (with a line on
// standard output) when one did not open.
bool open_webapp_windows(e2e::DesktopSession& session, const e2e::LocalSite& site, const std::string& path, int count);

}  // namespace bench
