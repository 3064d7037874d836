// The hand-off over a Unix stream socket. Both sides check who is at the other end
// (SO_PEERCRED): the running instance serves only its own user, and a second start hands its
// arguments only to an instance of its own user.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "hand_off.hpp"

namespace plugins::single_instance {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long the running instance may take to write its acknowledgement byte.
constexpr int acknowledge_timeout_seconds = 5;

// Milliseconds left until `deadline`, 0 once it has passed.
int milliseconds_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1'000'000));
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

bool socket_address(const fs::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool peer_is_this_user(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == ::geteuid();
}

bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void set_timeout_ms(int fd, int option, int milliseconds) {
    // Zero would mean no limit at all; a deadline that has passed leaves a moment.
    milliseconds = std::max(milliseconds, 1);
    timeval timeout{milliseconds / 1000, static_cast<suseconds_t>(milliseconds % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof timeout);
}

bool timed_out(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT; }

std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

HandOver hand_over(const fs::path& endpoint, const std::string& message) {
    const auto deadline = Clock::now() + hand_off_answer_deadline;
    sockaddr_un address;
    if (!socket_address(endpoint, address)) return HandOver::no_endpoint;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return HandOver::no_endpoint;
    // Connecting waits while the running instance's queue of connections is full, and sending
    // while it reads nothing: both within the deadline.
    set_timeout_ms(fd.get(), SO_SNDTIMEO, milliseconds_left(deadline));
    int connected;
    do {
        connected = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) return timed_out(errno) ? HandOver::no_answer : HandOver::no_endpoint;
    if (!peer_is_this_user(fd.get())) return HandOver::no_endpoint;
    set_timeout_ms(fd.get(), SO_SNDTIMEO, milliseconds_left(deadline));
    if (!send_all(fd.get(), message)) return timed_out(errno) ? HandOver::no_answer : HandOver::no_endpoint;
    // The acknowledgement comes once the running instance has handled the hand-off.
    for (;;) {
        pollfd watched{fd.get(), POLLIN, 0};
        int ready = ::poll(&watched, 1, milliseconds_left(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return HandOver::no_answer;
        if (ready < 0) return HandOver::no_endpoint;
        break;
    }
    char ack = 0;
    ssize_t received;
    do {
        received = ::recv(fd.get(), &ack, 1, MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    return received == 1 ? HandOver::handed : HandOver::no_endpoint;
}

struct HandOffEndpoint::Shared {
    Fd listener;
    Fd wake_read;
    Fd wake_write;
    std::atomic<bool> stopping{false};
    Receiver receive;

    void stop() {
        stopping = true;
        char byte = 1;
        (void)!::write(wake_write.get(), &byte, 1);
    }

    void serve(int connection) {
        if (!peer_is_this_user(connection)) return;
        set_timeout_ms(connection, SO_SNDTIMEO, acknowledge_timeout_seconds * 1000);
        // One deadline for the whole message, however it is dribbled in: a sender that is still
        // short of it then is dropped, and the next connection is heard.
        const auto deadline = Clock::now() + hand_off_message_deadline;
        std::string message;
        char buffer[4096];
        while (message.find('\0') == std::string::npos) {
            pollfd watched[2] = {{connection, POLLIN, 0}, {wake_read.get(), POLLIN, 0}};
            int ready = ::poll(watched, 2, milliseconds_left(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (watched[1].revents & POLLIN)) return;  // out of time, or stopping
            ssize_t got = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0 || message.size() + static_cast<std::size_t>(got) > max_hand_off_bytes) return;  // incomplete
            message.append(buffer, static_cast<std::size_t>(got));
        }
        if (stopping || !receive(decode_hand_off(message))) return;
        send_all(connection, std::string_view("\x01", 1));
    }

    void accept_loop() {
        for (;;) {
            pollfd watched[2] = {{listener.get(), POLLIN, 0}, {wake_read.get(), POLLIN, 0}};
            int ready = ::poll(watched, 2, -1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || stopping || (watched[1].revents & POLLIN)) return;
            if (!(watched[0].revents & POLLIN)) continue;
            Fd connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.get() >= 0) serve(connection.get());
        }
    }
};

HandOffEndpoint::HandOffEndpoint(std::shared_ptr<Shared> shared, fs::path path)
    : shared_(std::move(shared)), path_(std::move(path)) {
    // The thread keeps the shared part alive: it may outlive this object (see the destructor).
    thread_ = std::thread([shared = shared_] { shared->accept_loop(); });
}

HandOffEndpoint::~HandOffEndpoint() {
    shared_->stop();
    // The endpoint goes away with the application; when the last reference to the application
    // is dropped by the accept thread itself, it cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else if (thread_.joinable()) thread_.join();
    std::error_code ignored;
    fs::remove(path_, ignored);
}

platform::Result<std::unique_ptr<HandOffEndpoint>> HandOffEndpoint::open(const fs::path& path, Receiver receive) {
    sockaddr_un address;
    if (!socket_address(path, address)) return platform::make_error("endpoint path too long: " + path.string());
    auto shared = std::make_shared<Shared>();
    shared->receive = std::move(receive);
    shared->listener = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (shared->listener.get() < 0) return platform::make_error(system_error("socket"));
    // Whoever holds the instance lock owns the endpoint; a socket file left by an instance that
    // ended is stale.
    ::unlink(path.c_str());
    if (::bind(shared->listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return platform::make_error(system_error("bind"));
    // The instance directory is this user's alone and every connection's user is checked; the
    // socket file's own rights say the same.
    ::chmod(path.c_str(), 0600);
    if (::listen(shared->listener.get(), 8) != 0) return platform::make_error(system_error("listen"));
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) return platform::make_error(system_error("pipe"));
    shared->wake_read = Fd(wake[0]);
    shared->wake_write = Fd(wake[1]);
    return std::unique_ptr<HandOffEndpoint>(new HandOffEndpoint(std::move(shared), path));
}

}  // namespace plugins::single_instance
