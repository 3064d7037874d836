#pragma once
// The value of a JavaScript expression in a remote site's page: window "main" hands the page a
// script (the command run_eval) that reports the value to the loopback site through /report.

#include <atomic>
#include <optional>
#include <string>

#include "desktop_session.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"

namespace e2e {

inline std::optional<Json> site_probe(DesktopSession& session, LocalSite& site, const std::string& content_label,
                                      const std::string& expression, std::chrono::milliseconds timeout = 10s) {
    static std::atomic<int> probes{0};
    const std::string tag = "p" + std::to_string(++probes) + ":";
    const std::string code = "fetch('/report?' + encodeURIComponent(" + Json(tag).dump() + " + JSON.stringify(" +
                             expression + ")));";
    auto handed = session.run("main", invoke_script("run_eval", {{"label", content_label}, {"code", code}}));
    if (!handed.ok) return std::nullopt;
    auto report = site.wait_report(tag, timeout);
    if (!report) return std::nullopt;
    return Json::parse(report->report.substr(tag.size()), nullptr, false);
}

}  // namespace e2e
