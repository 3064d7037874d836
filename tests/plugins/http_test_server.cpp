#include "http_test_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace plugin_tests {

namespace {

struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool read_request(int fd, Request& request) {
    std::string data;
    char buffer[4096];
    std::size_t head_end;
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    std::istringstream head(data.substr(0, head_end));
    std::string line;
    std::getline(head, line);
    std::istringstream status(line);
    status >> request.method >> request.path;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers[lower(line.substr(0, colon))] = value;
    }
    request.body = data.substr(head_end + 4);
    std::size_t length = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    while (request.body.size() < length) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::string response(int status, const std::string& reason, const std::vector<std::string>& headers,
                     const std::string& body) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const auto& header : headers) text += header + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return text;
}

}  // namespace

HttpTestServer::HttpTestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0)
        throw std::runtime_error("the test server cannot listen");
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

HttpTestServer::~HttpTestServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
        connections = std::move(connections_);
    }
    for (auto& connection : connections) connection.join();
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpTestServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(paths_.begin(), paths_.end(), path));
}

void HttpTestServer::accept_loop() {
    while (!stopping_) {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_) return;
            continue;
        }
        std::lock_guard lock(mutex_);
        open_fds_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void HttpTestServer::serve(int fd) {
    Request request;
    if (read_request(fd, request)) {
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
        }
        const std::string& path = request.path;
        if (path == "/hello") {
            send_all(fd, response(200, "OK", {"X-Test: yes", "Content-Type: text/plain; charset=utf-8"}, "hello, world"));
        } else if (path.starts_with("/status/")) {
            std::string code = path.substr(8);
            send_all(fd, response(std::stoi(code), code == "404" ? "Not Found" : "Status", {}, "status " + code));
        } else if (path == "/redirect") {
            send_all(fd, response(302, "Found", {"Location: /hello"}, "moved"));
        } else if (path == "/redirect-chain") {
            send_all(fd, response(301, "Moved Permanently", {"Location: " + url("/redirect")}, ""));
        } else if (path == "/redirect-file") {
            send_all(fd, response(302, "Found", {"Location: file:///etc/passwd"}, ""));
        } else if (path == "/echo") {
            std::string body = request.method + "\n";
            std::istringstream names(request.headers["x-echo-headers"]);
            std::string name;
            while (std::getline(names, name, ','))
                body += name + ": " + (request.headers.count(lower(name)) ? request.headers[lower(name)] : "-") + "\n";
            body += "\n" + request.body;
            send_all(fd, response(200, "OK", {}, body));
        } else if (path == "/stall-body") {
            send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
        }
        // "/stall" and "/stall-body": wait until the client or the server hangs up.
        if (path == "/stall" || path == "/stall-body") {
            char buffer[256];
            while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
        } else if (path != "/hello" && !path.starts_with("/status/") && !path.starts_with("/redirect") &&
                   path != "/echo") {
            send_all(fd, response(404, "Not Found", {}, "no route"));
        }
    }
    {
        std::lock_guard lock(mutex_);
        open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
    }
    ::close(fd);
}

}  // namespace plugin_tests
