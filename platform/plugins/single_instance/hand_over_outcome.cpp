#include "hand_over_outcome.hpp"

#include "hand_off_message.hpp"
#include "platform/app_builder.hpp"

namespace plugins::single_instance {

void settle_hand_over(const platform::AppHandle& app, HandOverOutcome outcome) {
    switch (outcome) {
        case HandOverOutcome::handed:
            platform::exit_app(app, 0);
            return;
        case HandOverOutcome::no_answer:
            // A running instance is there but stuck: a second window beside it would only
            // compete for the same data; the user hears why nothing came.
            report_problem(no_answer_text());
            platform::exit_app(app, 1);
            return;
        case HandOverOutcome::not_taken:
            return;
    }
}

}  // namespace plugins::single_instance
