#pragma once
// How a second start ends once it has tried to hand itself over to the running instance, the
// same on every system; each system's hand-off tells its own outcome apart in more detail.

#include "platform/app.hpp"

namespace plugins::single_instance {

enum class HandOverOutcome {
    handed,     // the running instance has handled it
    no_answer,  // a running instance took it but did not handle it within hand_off_answer_deadline
    not_taken,  // nobody took it
};

// Handed: this start ends with exit code 0. No answer: it says why nothing came on standard
// error and ends with exit code 1. Not taken: it goes on starting.
void settle_hand_over(const platform::AppHandle& app, HandOverOutcome outcome);

}  // namespace plugins::single_instance
