#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests that need a real server: one thread per
// connection, one request per connection. A test gives the reply of each path (fixed, or made
// from the request); a reply can also misbehave the ways networks do: cut the body short, or
// hold the connection open without a word. Every request is kept, in the order it was read.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct HttpRequest {
    std::string method;
    std::string target;                          // as sent: path and query
    std::map<std::string, std::string> headers;  // by lower-case name
    std::string body;

    std::string path() const;   // the target without its query
    std::string query() const;  // what follows "?", as sent; empty without one
    // The value of a header, whatever the case of `name`.
    std::optional<std::string> header(const std::string& name) const;
};

struct HttpReply {
    HttpReply(int status = 200, std::string body = {}, std::vector<std::string> headers = {})
        : status(status), body(std::move(body)), headers(std::move(headers)) {}

    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra head lines, "Name: value"
    // Sends only this many bytes of the body, although the head announces all of it.
    std::optional<std::size_t> cut_after;
    // After what was sent, the connection stays open and silent until either side hangs up.
    bool hold_open = false;
    // Nothing at all is sent (with hold_open: a server that never answers).
    bool silent = false;
    // Above zero: the body goes out one byte at a time, this long apart (a trickling server).
    std::chrono::milliseconds trickle{0};
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string origin() const;                       // "http://127.0.0.1:<port>"
    std::string url(const std::string& path) const;  // origin() + path

    // The reply for a path (matched without the query); set again, it replaces the last one.
    void route(const std::string& path, HttpReply reply);
    void route(const std::string& path, Handler handler);
    // The reply for every path that starts with `prefix` and has no route of its own.
    void route_prefix(const std::string& prefix, Handler handler);
    // The reply for every other path (404 "not found" unless set).
    void otherwise(Handler handler);

    // The requests read so far (counted before they are answered).
    std::vector<HttpRequest> requests() const;
    // How many requests asked for the path (without the query).
    int hits(const std::string& path) const;
    // The first request that `matches`, waiting for it at most `timeout`.
    std::optional<HttpRequest> wait_for_request(const std::function<bool(const HttpRequest&)>& matches,
                                                std::chrono::milliseconds timeout) const;

private:
    void accept_loop();
    void serve(int fd);
    HttpReply reply_for(const HttpRequest& request) const;

    int listener_ = -1;
    int port_ = 0;
    bool stopping_ = false;  // under mutex_
    std::thread acceptor_;
    mutable std::mutex mutex_;
    mutable std::condition_variable request_read_;
    std::map<std::string, Handler> routes_;
    std::vector<std::pair<std::string, Handler>> prefix_routes_;
    Handler otherwise_;
    std::vector<std::thread> connections_;
    std::vector<int> open_fds_;
    std::vector<HttpRequest> requests_;
};

}  // namespace test_support
