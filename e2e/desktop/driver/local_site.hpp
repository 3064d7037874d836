#pragma once
// A tiny web site on 127.0.0.1 for the pages of the desktop tests: fixed pages by path, and
// "/report?<text>", through which a page tells the test what it saw. Every request is kept
// with its Cookie and User-Agent headers.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

struct SiteRequest {
    std::string path;        // with the query
    std::string report;      // the decoded query of a /report request
    std::string cookie;      // Cookie header
    std::string user_agent;  // User-Agent header
};

class LocalSite {
public:
    LocalSite();
    ~LocalSite();
    LocalSite(const LocalSite&) = delete;
    LocalSite& operator=(const LocalSite&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Serves `html` for the path (without query); any other path gets a plain page.
    void page(const std::string& path, const std::string& html);

    // The first report that starts with `prefix`, waiting for it.
    std::optional<SiteRequest> wait_report(const std::string& prefix, std::chrono::milliseconds timeout);
    std::vector<SiteRequest> requests() const;

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::string> pages_;
    std::vector<SiteRequest> requests_;
};

}  // namespace e2e
