#pragma once
// A tiny web site on 127.0.0.1 for the pages of the desktop tests: fixed pages by path, and
// "/report?<text>", through which a page tells the test what it saw. Every request is kept
// with its Cookie and User-Agent headers.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "test_support/loopback_http_server.hpp"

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

    int port() const { return server_.port(); }
    std::string url(const std::string& path) const { return server_.url(path); }
    // Serves `html` for the path (without query), `delay` after the request came (a slow
    // site); any other path gets a plain page at once.
    void page(const std::string& path, const std::string& html,
              std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    // The first report that starts with `prefix`, waiting for it.
    std::optional<SiteRequest> wait_report(const std::string& prefix, std::chrono::milliseconds timeout);
    std::vector<SiteRequest> requests() const;

private:
    mutable std::mutex mutex_;
    struct Page {
        std::string html;
        std::chrono::milliseconds delay;
    };
    std::map<std::string, Page> pages_;
    // Last: it goes first, so that no answer is made from pages that are gone.
    test_support::LoopbackHttpServer server_;
};

}  // namespace e2e
