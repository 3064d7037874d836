#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the updater tests: each path answers with a set
// reply; a reply may announce its whole length and then close the connection early, the way a
// broken network leaves a download.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quenda_test {

class UpdateServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::optional<std::size_t> cut_after;  // send only this many body bytes, then close
    };

    UpdateServer();
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path) const;
    void set(const std::string& path, Reply reply);
    std::vector<std::string> requested_paths() const;

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requested_;
    std::thread thread_;
};

}  // namespace quenda_test
