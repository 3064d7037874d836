#pragma once
// What the running instance does when the program is started a second time: report the start,
// tell the pages, and bring window "main" to the front.

#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/json.hpp"

namespace quenda {

// "<package name>, [\"arg0\", \"arg1\"], <cwd>": every argument quoted with its backslashes,
// quotes and control characters escaped; the working directory as it is.
std::string second_start_report(const std::string& package, const std::vector<std::string>& args,
                                const std::string& cwd);

// The payload of "single-instance": {"args": [...], "cwd": "..."}, keys in that order.
platform::Json single_instance_payload(const std::vector<std::string>& args, const std::string& cwd);

// Called by the single-instance plug-in on the event-loop thread, once per second start.
void on_second_instance(const platform::AppHandle& app, std::vector<std::string> args, std::string cwd);

}  // namespace quenda
