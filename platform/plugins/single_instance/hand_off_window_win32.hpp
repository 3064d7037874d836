#pragma once
// The second-start hand-off on Windows. The running instance keeps a hidden window, found by
// its class (identifier + "-sic") and title (identifier + "-siw"); a second start sends it
// WM_COPYDATA with the data tag 1542 and the hand-off text. The send returns when the window's
// procedure has, which is once the running instance has handled the start, or at the deadline.

#include <memory>
#include <string>
#include <thread>

#include "hand_off_message.hpp"
#include "platform/result.hpp"

namespace plugins::single_instance {

inline constexpr unsigned long hand_off_data_tag = 1542;

enum class HandOver {
    handed,     // the running instance has handled it
    no_window,  // no hand-off window to be found
    refused,    // the window did not take it (its instance is ending)
    no_answer,  // the window's instance did not handle it within hand_off_answer_deadline
};

// The second start's side: finds the hand-off window of `identifier` and sends it `message`.
HandOver hand_over_to_window(const std::string& identifier, const std::string& message);

// The running instance's side. The window lives on a thread of its own, which serves its
// messages (the event loop is not a Windows message loop), and gives each hand-off to
// `receive`, one at a time.
class HandOffWindow {
public:
    static platform::Result<std::unique_ptr<HandOffWindow>> open(const std::string& identifier,
                                                                 HandOffReceiver receive);
    ~HandOffWindow();  // destroys the window; a later second start no longer finds it

    HandOffWindow(const HandOffWindow&) = delete;
    HandOffWindow& operator=(const HandOffWindow&) = delete;

    struct Shared;

private:
    explicit HandOffWindow(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace plugins::single_instance
