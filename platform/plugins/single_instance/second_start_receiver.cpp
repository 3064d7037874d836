/*
 * Wraps the plug-in's callback in a receiver that, for each hand-off, locks the application, runs
 * the callback on its loop through query_on_loop and turns the resulting status into the sender's
 * answer.
 */
#include "second_start_receiver.hpp"

#include "platform/loop.hpp"

namespace plugins::single_instance {

HandOffReceiver second_start_receiver(const platform::AppHandle& app, SecondInstanceCallback callback) {
    // The receiver lives on the carrier's own thread, which must not keep the application alive.
    platform::WeakAppHandle weak_app(app);
    return [weak_app, callback = std::move(callback)](HandOff hand_off) {
        auto running = weak_app.lock();
        // A missing callback refuses the hand-off just as a gone application does.
        if (!running.valid() || !callback) return false;
        auto handled = platform::query_on_loop(running, [&]() -> platform::Status {
            try {
                callback(running, std::move(hand_off.args), std::move(hand_off.cwd));
            } catch (const std::exception& error) {
                return platform::make_error(error.what());
            }
            return platform::Status::success();
        });
        // The failure is reported here because the sender only learns true or false.
        if (!handled) report_problem("a second start could not be handled: " + handled.error());
        return handled.ok();
    };
}

}  // namespace plugins::single_instance
