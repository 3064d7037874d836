#pragma once
// The control channel of the desktop test programs: the test driver writes one request a line
// on standard input, {"id": N, "webview": "<label>", "script": "<body of an async function>"};
// the program runs the script in that web view's page, and the page hands the outcome back
// through the command bridge ("e2e:result"), which the program prints as one line
//   E2E {"id": N, "ok": true, "value": ...}   or   E2E {"id": N, "ok": false, "error": "..."}
// Once window "main" exists and the loop runs, it prints E2E {"ready": true}. End of input
// ends the program with exit code 0.
//
// Only the test programs register this plug-in; the own pages need a grant for "e2e:result".

#include <string>
#include <vector>

#include "platform/grants.hpp"
#include "platform/plugin.hpp"

namespace e2e {

platform::PluginPtr control_plugin();

// The grant table with the own pages' grant for the control plug-in added, and for the other
// test operations named ("e2e-tray:tray_items", ...).
std::shared_ptr<const platform::GrantTable> with_control_grant(std::shared_ptr<const platform::GrantTable> table,
                                                               const std::vector<std::string>& more = {});

}  // namespace e2e
