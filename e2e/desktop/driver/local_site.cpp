#include "local_site.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace e2e {

namespace {

std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::string header(const std::string& head, const std::string& name) {
    std::string lower_head = head;
    for (auto& c : lower_head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string key = "\r\n" + name + ":";
    auto at = lower_head.find(key);
    if (at == std::string::npos) return "";
    auto start = at + key.size();
    auto end = head.find("\r\n", start);
    std::string value = head.substr(start, end - start);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    return value;
}

}  // namespace

LocalSite::LocalSite() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 64);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LocalSite::~LocalSite() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (thread_.joinable()) thread_.join();
}

std::string LocalSite::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalSite::page(const std::string& path, const std::string& html) {
    std::lock_guard lock(mutex_);
    pages_[path] = html;
}

void LocalSite::serve() {
    for (;;) {
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        answer(connection);
        close(connection);
    }
}

void LocalSite::answer(int connection) {
    std::string head;
    char buffer[4096];
    pollfd waiting{connection, POLLIN, 0};
    while (head.find("\r\n\r\n") == std::string::npos && poll(&waiting, 1, 2000) > 0) {
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    auto first_space = head.find(' ');
    auto second_space = head.find(' ', first_space + 1);
    if (first_space == std::string::npos || second_space == std::string::npos) return;
    SiteRequest request;
    request.path = head.substr(first_space + 1, second_space - first_space - 1);
    request.cookie = header(head, "cookie");
    request.user_agent = header(head, "user-agent");
    std::string path = request.path.substr(0, request.path.find('?'));
    std::string body;
    std::string type = "text/html; charset=utf-8";
    {
        std::lock_guard lock(mutex_);
        if (path == "/report") {
            auto query = request.path.find('?');
            request.report = query == std::string::npos ? "" : percent_decode(request.path.substr(query + 1));
            type = "text/plain";
            body = "ok";
        } else if (auto found = pages_.find(path); found != pages_.end()) {
            body = found->second;
        } else {
            body = "<!doctype html><title>Site</title><body>plain page " + path + "</body>";
        }
        requests_.push_back(request);
    }
    changed_.notify_all();
    std::string response = "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}

std::optional<SiteRequest> LocalSite::wait_report(const std::string& prefix, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<SiteRequest> found;
    changed_.wait_for(lock, timeout, [&] {
        for (const auto& request : requests_)
            if (request.path.rfind("/report", 0) == 0 && request.report.rfind(prefix, 0) == 0) {
                found = request;
                return true;
            }
        return false;
    });
    return found;
}

std::vector<SiteRequest> LocalSite::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace e2e
