/*
 * Runs a one-thread HTTP server on loopback. The constructor binds, listens and starts serve(),
 * which polls every 100 ms so it can notice stopping_, reads one request up to its blank line,
 * answers by exact path and closes the connection. The destructor stops and joins the thread
 * before closing the listener, so serve() never polls a closed descriptor.
 */
#include "icon_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace notification_tests {

IconServer::IconServer(std::string image) : image_(std::move(image)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("icon server cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // sin_port was left 0, so the kernel chose a free port; getsockname reads it back for
    // origin().
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

IconServer::~IconServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

void IconServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0) continue;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // This counts requests that the peer cut short or that are malformed too.
        ++requests_;
        std::string status = "404 Not Found", type = "text/plain", body = "not found";
        // The space after the path makes the match exact: "GET /icon.png?x" or "GET /icon.png2"
        // falls through to the 404.
        if (request.rfind("GET /icon.png ", 0) == 0) status = "200 OK", type = "image/png", body = image_;
        if (request.rfind("GET /page.html ", 0) == 0) status = "200 OK", type = "text/html", body = "<p>a page</p>";
        std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(client);
    }
}

}  // namespace notification_tests
