/*
 * Lets an application register one callback for input events and pumps the backend's batches of
 * events into it. install_input_hooks swaps the shared callback under input_mutex, and
 * wait_for_input reads whichever one is current at the start of each batch. A replacement
 * therefore takes effect from the next batch.
 */
#include "platform/input.hpp"

#include "core/app_state.hpp"
#include "core/held_emits.hpp"

namespace platform {

void install_input_hooks(const AppHandle& app, InputCallback callback) {
    // An empty callback is stored as null, so later batches are skipped instead of calling an
    // empty function.
    auto installed = callback ? std::make_shared<const InputCallback>(std::move(callback)) : nullptr;
    auto& state = app.state();
    std::lock_guard lock(state.input_mutex);
    state.input_callback = std::move(installed);
}

Status install_input_hook(const AppHandle& app, InputHook hook) { return app.state().backend->install_input_hook(hook); }

void wait_for_input(const AppHandle& app) {
    auto state = app.shared_state();
    state->backend->wait_for_input_batches([state](std::span<const InputEvent> events) {
        std::shared_ptr<const InputCallback> callback;
        {
            // The callback is copied out and called after the lock is released, so a callback that
            // installs another one does not block on this mutex.
            std::lock_guard lock(state->input_mutex);
            callback = state->input_callback;
        }
        if (!callback) return;
        // The callback is called once per event; what it emits for the batch leaves together.
        detail::HeldEmits held(*state);
        for (const auto& event : events) (*callback)(event);
    });
}

PhysicalSize primary_screen_size(const AppHandle& app) { return app.state().backend->primary_screen_size(); }

}  // namespace platform
