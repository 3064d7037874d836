/*
 * A small HTTP server on the loopback address for updater tests. The constructor binds a free port
 * and starts a thread that accepts one connection at a time, reads the request head, and answers
 * the path with the reply set for it or with a 404, recording each requested path. set and
 * requested_paths share the reply table and that list with the thread under one mutex, so they may
 * be called while it serves. The destructor stops the loop and joins the thread before closing the
 * socket.
 */
#include "update_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace quenda_test {

namespace {

void send_all(int connection, const char* data, std::size_t length) {
    while (length > 0) {
        // MSG_NOSIGNAL keeps a peer that closed from raising SIGPIPE; on an error or a closed peer
        // the rest is dropped.
        ssize_t sent = ::send(connection, data, length, MSG_NOSIGNAL);
        if (sent <= 0) return;
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
}

}  // namespace

UpdateServer::UpdateServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    // SO_REUSEADDR lets a new server bind soon after an earlier one closed.
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname below reads which one it gave.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, once listener_ and port_ are set, since serve uses listener_.
    thread_ = std::thread([this] { serve(); });
}

UpdateServer::~UpdateServer() {
    // serve checks stopping_ at least every 50 ms when idle, so the join waits about that long,
    // plus any request being answered.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::string UpdateServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void UpdateServer::set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<std::string> UpdateServer::requested_paths() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

void UpdateServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms timeout brings the loop back to stopping_ when nobody connects.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void UpdateServer::answer(int connection) {
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers; no request body is read. Five seconds of
    // silence or a closed connection ends the answer without a reply.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 5000) <= 0) return;
        ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // The path is the text between the first two spaces of the request line: "GET /m.json
    // HTTP/1.1" gives "/m.json", and a query stays part of it.
    auto first_space = request.find(' ');
    auto second_space = request.find(' ', first_space + 1);
    std::string path = request.substr(first_space + 1, second_space - first_space - 1);

    // The reply for a path that was never set: status 404 with a short body.
    Reply reply{404, "not here", std::nullopt};
    {
        std::lock_guard lock(mutex_);
        requested_.push_back(path);
        if (auto found = replies_.find(path); found != replies_.end()) reply = found->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                       "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                       "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    send_all(connection, head.data(), head.size());
    // cut_after sends only that many bytes while Content-Length still gives the full size, so the
    // client sees a download cut short: a body of 20000 with cut_after 10000 announces 20000 and
    // sends 8192 then 1808. A value past the body's end sends all of it.
    std::size_t to_send = reply.cut_after ? std::min(*reply.cut_after, reply.body.size()) : reply.body.size();
    // In pieces, so a download sees its body arrive over time.
    for (std::size_t offset = 0; offset < to_send; offset += 8192)
        send_all(connection, reply.body.data() + offset, std::min<std::size_t>(8192, to_send - offset));
}

}  // namespace quenda_test
