#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the HTTP plug-in's tests, one thread per connection,
// one request per connection. Routes:
//   /hello            200 "hello, world", with "X-Test: yes" and a text content type
//   /status/<code>    that status, body "status <code>"
//   /redirect         302 to /hello;  /redirect-chain 301 to /redirect
//   /redirect-file    302 to file:///etc/passwd
//   /echo             200; the body is the method, a line feed, the request headers named in
//                     "X-Echo-Headers" (comma-separated) one per line, a line feed and the body
//   /stall            reads the request and sends nothing until the server stops
//   /stall-body       sends a head announcing 1000 bytes, 10 of them, then nothing

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plugin_tests {

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // How many requests have reached a route (counted when the request is read).
    int hits(const std::string& path) const;

private:
    void accept_loop();
    void serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> open_fds_;
    std::vector<std::string> paths_;
};

}  // namespace plugin_tests
