/*
 * Serves HTML pages registered by path and gives a plain page naming the path for any other.
 * "/report" answers "ok", and its query, once decoded, is the message a page sends back to the
 * test. page() and the request handler share pages_ under mutex_. wait_report() and requests()
 * read the server's recorded requests and convert each one through site_request().
 */
#include "local_site.hpp"

#include <cctype>
#include <thread>

namespace e2e {

namespace {

using test_support::HttpReply;
using test_support::HttpRequest;

std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a '%' followed by two hex digits is decoded: "%41" becomes 'A', while "50%" stays
        // "50%".
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // '+' is the form encoding of a space, so "a+b" becomes "a b".
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

bool is_report(const HttpRequest& request) { return request.path() == "/report"; }

SiteRequest site_request(const HttpRequest& request) {
    // Only /report requests carry a report; a missing header becomes an empty string.
    return SiteRequest{request.target, is_report(request) ? percent_decode(request.query()) : "",
                       request.header("cookie").value_or(""), request.header("user-agent").value_or("")};
}

const char* const no_store = "Cache-Control: no-store";

}  // namespace

LocalSite::LocalSite() {
    server_.route("/report", HttpReply{200, "ok", {"Content-Type: text/plain", no_store}});
    server_.otherwise([this](const HttpRequest& request) {
        const std::string path = request.path();
        Page page{"<!doctype html><title>Site</title><body>plain page " + path + "</body>", std::chrono::milliseconds(0)};
        {
            std::lock_guard lock(mutex_);
            // The page is copied while the lock is held, so the sleep below does not hold the lock
            // and does not block page() or other requests.
            if (auto found = pages_.find(path); found != pages_.end()) page = found->second;
        }
        // Each connection has a thread of its own: a slow page holds up nothing else.
        std::this_thread::sleep_for(page.delay);
        return HttpReply{200, page.html, {"Content-Type: text/html; charset=utf-8", no_store}};
    });
}

void LocalSite::page(const std::string& path, const std::string& html, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    pages_[path] = Page{html, delay};
}

std::optional<SiteRequest> LocalSite::wait_report(const std::string& prefix, std::chrono::milliseconds timeout) {
    auto found = server_.wait_for_request(
        [&](const HttpRequest& request) { return is_report(request) && percent_decode(request.query()).starts_with(prefix); },
        timeout);
    if (!found) return std::nullopt;
    return site_request(*found);
}

std::vector<SiteRequest> LocalSite::requests() const {
    std::vector<SiteRequest> requests;
    for (const auto& request : server_.requests()) requests.push_back(site_request(request));
    return requests;
}

}  // namespace e2e
