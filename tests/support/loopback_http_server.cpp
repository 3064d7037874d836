#include "test_support/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

std::string lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127; header names are
    // stored and looked up through this, which makes them match whatever their case.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// send may take fewer bytes than offered, so this loops until all are out. MSG_NOSIGNAL turns a
// peer that hung up into an error instead of a SIGPIPE that would end the test process.
bool send_all(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool read_request(int fd, HttpRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t head_end;
    // Reads until the blank line that ends the head; bytes received past it belong to the body and
    // are kept below.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // The peer closing, or a receive error, before the head is complete makes the request
        // unreadable.
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream head(data.substr(0, head_end));
    std::string line;
    std::getline(head, line);
    std::istringstream request_line(line);
    // "GET /a?b=1 HTTP/1.1" gives method "GET" and target "/a?b=1"; the version is not read.
    request_line >> request.method >> request.target;
    while (std::getline(head, line)) {
        // getline splits only on '\n', so the '\r' of each CRLF is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        // Only leading spaces are removed; a repeated header keeps its last value.
        value.erase(0, value.find_first_not_of(' '));
        request.headers[lower(line.substr(0, colon))] = value;
    }
    request.body = data.substr(head_end + 4);
    std::size_t length = 0;
    if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
        try {
            // A Content-Length that is not a number makes stoul throw, and the request counts as
            // unreadable.
            length = std::stoul(found->second);
        } catch (const std::exception&) {
            return false;
        }
    }
    // For Content-Length 10 with 4 body bytes already read, this receives until at least 10 are
    // there.
    while (request.body.size() < length) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

const char* reason_phrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Statuses without a phrase listed here get "Status".
    default: return "Status";
    }
}

void send_reply(int fd, const HttpReply& reply) {
    if (reply.silent) return;
    // The head always announces the whole body length and Connection: close, even when cut_after
    // sends less, so a client sees a body that ends early.
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_phrase(reply.status) + "\r\n";
    for (const auto& line : reply.headers) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!send_all(fd, head.data(), head.size())) return;
    // A cut_after beyond the body is clipped: for a 100-byte body, cut_after 40 sends 40 bytes and
    // cut_after 500 sends 100.
    std::size_t to_send = std::min(reply.cut_after.value_or(reply.body.size()), reply.body.size());
    if (reply.trickle.count() > 0) {
        // Each byte is followed by a pause, the last one too.
        for (std::size_t offset = 0; offset < to_send; ++offset) {
            if (!send_all(fd, reply.body.data() + offset, 1)) return;
            std::this_thread::sleep_for(reply.trickle);
        }
        return;
    }
    // In pieces, so that a download sees its body arrive over time.
    for (std::size_t offset = 0; offset < to_send; offset += 8192)
        if (!send_all(fd, reply.body.data() + offset, std::min<std::size_t>(8192, to_send - offset))) return;
}

}  // namespace

// Without '?', find gives npos and substr keeps the whole target.
std::string HttpRequest::path() const { return target.substr(0, target.find('?')); }

std::string HttpRequest::query() const {
    auto mark = target.find('?');
    // "/a?x=1" gives "x=1"; "/a?" gives an empty query.
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

std::optional<std::string> HttpRequest::header(const std::string& name) const {
    auto found = headers.find(lower(name));
    if (found == headers.end()) return std::nullopt;
    return found->second;
}

LoopbackHttpServer::LoopbackHttpServer() {
    // SOCK_CLOEXEC keeps the listener out of programs that the tests start.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    otherwise_ = [](const HttpRequest&) { return HttpReply{404, "not found"}; };
    // The thread starts last, once the listener, port_ and the fallback handler are in place.
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ::shutdown(listener_, SHUT_RDWR);
    // The join comes before close, so accept4 is never running on a descriptor number that has
    // been closed.
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // Wakes the connections that wait for a request or hold a reply open.
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
        // The threads are moved out under the lock and joined outside it, because each serve()
        // takes the mutex before it can return.
        connections = std::move(connections_);
    }
    for (auto& connection : connections) connection.join();
}

std::string LoopbackHttpServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LoopbackHttpServer::url(const std::string& path) const { return origin() + path; }

void LoopbackHttpServer::route(const std::string& path, HttpReply reply) {
    // Each request gets a copy of the fixed reply.
    route(path, [reply = std::move(reply)](const HttpRequest&) { return reply; });
}

void LoopbackHttpServer::route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

void LoopbackHttpServer::route_prefix(const std::string& prefix, Handler handler) {
    std::lock_guard lock(mutex_);
    // Prefixes are tried in the order they were added, and adding the same prefix again does not
    // replace the first.
    prefix_routes_.emplace_back(prefix, std::move(handler));
}

void LoopbackHttpServer::otherwise(Handler handler) {
    std::lock_guard lock(mutex_);
    otherwise_ = std::move(handler);
}

std::vector<HttpRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const HttpRequest& request) { return request.path() == path; }));
}

std::optional<HttpRequest> LoopbackHttpServer::wait_for_request(const std::function<bool(const HttpRequest&)>& matches,
                                                                std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    std::optional<HttpRequest> found;
    // The predicate runs under the lock, at the start and after each recorded request, and it
    // finds the first match in read order; the result is none on timeout. A `matches` that calls
    // another locking method of the server would deadlock.
    request_read_.wait_for(lock, timeout, [&] {
        auto match = std::find_if(requests_.begin(), requests_.end(), matches);
        if (match != requests_.end()) found = *match;
        return found.has_value();
    });
    return found;
}

void LoopbackHttpServer::accept_loop() {
    for (;;) {
        // accept4 blocks without the lock; the lock is taken afterwards, so the stopping_ check
        // and the registration of a new connection cannot interleave with the destructor.
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) continue;
        // The descriptor is recorded so that the destructor can shut it down and wake this
        // connection.
        open_fds_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

HttpReply LoopbackHttpServer::reply_for(const HttpRequest& request) const {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        const std::string path = request.path();
        if (auto found = routes_.find(path); found != routes_.end()) {
            handler = found->second;
        } else {
            handler = otherwise_;
            for (const auto& [prefix, prefixed] : prefix_routes_)
                if (path.starts_with(prefix)) {
                    handler = prefixed;
                    break;
                }
        }
    }
    // Outside the lock: a handler may ask the server for what it has seen.
    return handler(request);
}

void LoopbackHttpServer::serve(int fd) {
    HttpRequest request;
    // A request that cannot be read gets no reply and is not recorded.
    if (read_request(fd, request)) {
        {
            std::lock_guard lock(mutex_);
            // The request is recorded before it is answered, so requests() and hits() count it
            // even for a silent reply.
            requests_.push_back(request);
        }
        request_read_.notify_all();
        HttpReply reply = reply_for(request);
        send_reply(fd, reply);
        if (reply.hold_open) {
            char buffer[256];
            // recv returns 0 or less when the client hangs up or the destructor shuts the socket
            // down; only then does the connection end.
            while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        // The descriptor leaves the list before it is closed, so the destructor does not shut down
        // a closed descriptor or one reused for another socket.
        open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
    }
    ::close(fd);
}

}  // namespace test_support
