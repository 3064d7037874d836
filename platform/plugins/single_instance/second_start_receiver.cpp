#include "second_start_receiver.hpp"

#include "core/app_state.hpp"
#include "core/loop.hpp"

namespace plugins::single_instance {

HandOffReceiver second_start_receiver(const platform::AppHandle& app, SecondInstanceCallback callback) {
    // The receiver lives on the carrier's own thread, which must not keep the application alive.
    std::weak_ptr<platform::detail::AppState> weak_app = app.shared_state();
    return [weak_app, callback = std::move(callback)](HandOff hand_off) {
        auto state = weak_app.lock();
        if (!state || !callback) return false;
        auto handled = platform::detail::query_on_loop(*state, [&]() -> platform::Status {
            try {
                callback(platform::AppHandle(state), std::move(hand_off.args), std::move(hand_off.cwd));
            } catch (const std::exception& error) {
                return platform::make_error(error.what());
            }
            return platform::Status::success();
        });
        if (!handled) report_problem("a second start could not be handled: " + handled.error());
        return handled.ok();
    };
}

}  // namespace plugins::single_instance
