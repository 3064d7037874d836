#pragma once
// A tiny HTTP server on 127.0.0.1 that serves one image at /icon.png, a web page at /page.html
// (404 for every other path) and counts the requests, one connection at a time.

#include <atomic>
#include <string>
#include <thread>

namespace notification_tests {

class IconServer {
public:
    explicit IconServer(std::string image);
    ~IconServer();
    IconServer(const IconServer&) = delete;
    IconServer& operator=(const IconServer&) = delete;

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

private:
    void serve();

    std::string image_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace notification_tests
