#pragma once
// The second-start hand-off between two processes of the same user: the second start connects
// to the running instance's endpoint (a Unix stream socket), sends its working directory and
// arguments, and waits for one acknowledgement byte, written once the running instance's
// callback has returned. Both sides give the exchange a deadline (hand_off_message.hpp).

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "hand_off_message.hpp"
#include "platform/result.hpp"

namespace plugins::single_instance {

enum class HandOver {
    handed,       // the running instance has handled it
    no_endpoint,  // nobody to hand it to: none, stale, another user's, or closed without a word
    no_answer,    // an endpoint took the connection but did not answer within the deadline
};

// Sends the message to the endpoint and waits for the acknowledgement, all within
// hand_off_answer_deadline.
HandOver hand_over(const std::filesystem::path& endpoint, const std::string& message);

// The running instance's side: accepts connections on a thread of its own, one at a time, each
// given hand_off_message_deadline for its whole message, and gives each hand-off to `receive`, which returns true once it has been handled (the sender is
// then acknowledged). Connections from other users are dropped unread.
class HandOffEndpoint {
public:
    using Receiver = HandOffReceiver;

    static platform::Result<std::unique_ptr<HandOffEndpoint>> open(const std::filesystem::path& path, Receiver receive);
    ~HandOffEndpoint();  // stops accepting and removes the socket file

    HandOffEndpoint(const HandOffEndpoint&) = delete;
    HandOffEndpoint& operator=(const HandOffEndpoint&) = delete;

private:
    struct Shared;
    HandOffEndpoint(std::shared_ptr<Shared> shared, std::filesystem::path path);

    std::shared_ptr<Shared> shared_;
    std::filesystem::path path_;
    std::thread thread_;
};

// The directory that holds the instance lock and the endpoint: $XDG_RUNTIME_DIR, or else a
// directory of this user only under /tmp, named after the identifier.
platform::Result<std::filesystem::path> instance_directory(const std::string& identifier);

}  // namespace plugins::single_instance
