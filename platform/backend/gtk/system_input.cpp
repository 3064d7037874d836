#include "system_input.hpp"

#include "core/app_state.hpp"
#include "gtk_backend.hpp"

#ifdef QUENDA_X11_INPUT
#include "x11/global_input_listener.hpp"
#include "x11/global_shortcut_thread.hpp"
#endif

namespace platform::gtk {

struct SystemInput::Parts {
    detail::AppState* app = nullptr;
    Post post;
    std::mutex mutex;
#ifdef QUENDA_X11_INPUT
    std::unique_ptr<x11::GlobalInputListener> listener;    // made and used on the listener's thread
    std::unique_ptr<x11::GlobalShortcutThread> shortcuts;  // started with the first grab
#endif
};

SystemInput::SystemInput() : parts_(std::make_unique<Parts>()) {}

SystemInput::~SystemInput() {
#ifdef QUENDA_X11_INPUT
    std::lock_guard lock(parts_->mutex);
    if (parts_->listener) {
        // The listener's thread may still be inside wait(): it is told to stop, and the
        // listener is left to the process's end rather than freed under that thread.
        parts_->listener->stop();
        (void)parts_->listener.release();
    }
#endif
}

void SystemInput::attach(detail::AppState& app, Post post) {
    parts_->app = &app;
    parts_->post = std::move(post);
}

#ifdef QUENDA_X11_INPUT

Status SystemInput::install_hook(InputHook hook) {
    x11::GlobalInputListener* listener;
    {
        std::lock_guard lock(parts_->mutex);
        if (!parts_->listener) parts_->listener = std::make_unique<x11::GlobalInputListener>();
        listener = parts_->listener.get();
    }
    return listener->install(hook);
}

void SystemInput::wait(const std::function<void(std::span<const InputEvent>)>& deliver) {
    x11::GlobalInputListener* listener;
    {
        std::lock_guard lock(parts_->mutex);
        listener = parts_->listener.get();
    }
    if (listener) listener->wait(deliver);
}

Status SystemInput::grab(const Shortcut& shortcut) {
    std::lock_guard lock(parts_->mutex);
    if (!parts_->shortcuts) {
        // Presses and releases come on the grabber's thread; the platform hands them to the
        // global-shortcut plug-in on the event loop.
        Parts* parts = parts_.get();
        auto started = x11::GlobalShortcutThread::start([parts](const Shortcut& pressed, ShortcutState state) {
            parts->post([parts, pressed, state] { detail::deliver_shortcut_event(*parts->app, pressed, state); });
        });
        if (!started) return make_error("shortcut " + shortcut.text() + ": " + started.error());
        parts_->shortcuts = std::move(*started);
    }
    return parts_->shortcuts->grab(shortcut);
}

Status SystemInput::ungrab(const Shortcut& shortcut) {
    std::lock_guard lock(parts_->mutex);
    if (!parts_->shortcuts) return make_error("shortcut " + shortcut.text() + " is not grabbed");
    return parts_->shortcuts->ungrab(shortcut);
}

#else

namespace {
constexpr const char* not_available = "system-wide input is not available in this build (no X11 input listener)";
}  // namespace

Status SystemInput::install_hook(InputHook hook) {
    return make_error(std::string(hook == InputHook::mouse ? "mouse" : "keyboard") + " hook: " + not_available);
}

void SystemInput::wait(const std::function<void(std::span<const InputEvent>)>&) {}

Status SystemInput::grab(const Shortcut& shortcut) { return make_error("shortcut " + shortcut.text() + ": " + not_available); }

Status SystemInput::ungrab(const Shortcut& shortcut) { return make_error("shortcut " + shortcut.text() + ": " + not_available); }

#endif

Status GtkBackend::install_input_hook(InputHook hook) { return input_.install_hook(hook); }

void GtkBackend::wait_for_input(const std::function<void(const InputEvent&)>& deliver) {
    input_.wait([&deliver](std::span<const InputEvent> events) {
        for (const auto& event : events) deliver(event);
    });
}

void GtkBackend::wait_for_input_batches(const std::function<void(std::span<const InputEvent>)>& deliver) {
    input_.wait(deliver);
}

Status GtkBackend::grab_shortcut(const Shortcut& shortcut) { return input_.grab(shortcut); }

Status GtkBackend::ungrab_shortcut(const Shortcut& shortcut) { return input_.ungrab(shortcut); }

}  // namespace platform::gtk
