#include "platform/input.hpp"

#include "core/app_state.hpp"

namespace platform {

void install_input_hooks(const AppHandle& app, InputCallback callback) {
    auto& state = app.state();
    std::lock_guard lock(state.input_mutex);
    state.input_callback = std::move(callback);
}

Status install_input_hook(const AppHandle& app, InputHook hook) { return app.state().backend->install_input_hook(hook); }

void wait_for_input(const AppHandle& app) {
    auto state = app.shared_state();
    state->backend->wait_for_input([state](const InputEvent& event) {
        InputCallback callback;
        {
            std::lock_guard lock(state->input_mutex);
            callback = state->input_callback;
        }
        if (callback) callback(event);
    });
}

PhysicalSize primary_screen_size(const AppHandle& app) { return app.state().backend->primary_screen_size(); }

}  // namespace platform
