// The global-shortcut plug-in: holds system-wide key grabs and hands every press and release of
// a held shortcut to one plug-in-wide handler. The start-up list is grabbed when the plug-in is
// set up; a combination that another program holds is reported and skipped, so a busy key never
// keeps the application from starting.

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "core/app_state.hpp"
#include "platform/global_shortcut.hpp"

namespace platform {

namespace {

class GlobalShortcutPlugin : public Plugin, public std::enable_shared_from_this<GlobalShortcutPlugin> {
public:
    GlobalShortcutPlugin(std::vector<Shortcut> startup, ShortcutHandler handler)
        : startup_(std::move(startup)), handler_(std::move(handler)) {}

    std::string name() const override { return "global-shortcut"; }

    Status initialize(const AppHandle& app) override {
        auto& state = app.state();
        for (const auto& shortcut : startup_) {
            if (auto grabbed = state.backend->grab_shortcut(shortcut); !grabbed) {
                std::fprintf(stderr, "global-shortcut: could not register %s: %s\n", shortcut.text().c_str(),
                             grabbed.error().c_str());
                std::fflush(stderr);
                continue;
            }
            std::lock_guard lock(mutex_);
            held_.push_back(shortcut);
        }
        // The sink lives in the application state; it reaches back through weak references so
        // that neither keeps the other alive.
        std::weak_ptr<detail::AppState> weak_app = app.shared_state();
        std::weak_ptr<GlobalShortcutPlugin> weak_self = shared_from_this();
        std::lock_guard lock(state.shortcut_mutex);
        state.shortcut_sink = [weak_app, weak_self](const Shortcut& shortcut, ShortcutState key_state) {
            auto self = weak_self.lock();
            auto app_state = weak_app.lock();
            if (self && app_state) self->deliver(AppHandle(app_state), shortcut, key_state);
        };
        return Status::success();
    }

    // The page operations (register, unregister, unregister_all, is_registered) are served here
    // once the interface's shortcut service needs them; until then every call is not found.
    bool handle_call(const std::string& operation, Call& call) override { return false; }

private:
    void deliver(const AppHandle& app, const Shortcut& shortcut, ShortcutState key_state) {
        {
            std::lock_guard lock(mutex_);
            bool held = std::any_of(held_.begin(), held_.end(),
                                    [&](const Shortcut& mine) { return mine.id() == shortcut.id(); });
            if (!held) return;
        }
        if (handler_) handler_(app, shortcut, ShortcutEvent{shortcut.id(), key_state});
    }

    std::vector<Shortcut> startup_;
    ShortcutHandler handler_;
    std::mutex mutex_;
    std::vector<Shortcut> held_;  // grabbed with the system, in grab order
};

}  // namespace

Result<PluginPtr> register_global_shortcut(const std::vector<std::string>& shortcuts, ShortcutHandler handler) {
    std::vector<Shortcut> parsed;
    for (const auto& text : shortcuts) {
        auto shortcut = parse_shortcut(text);
        if (!shortcut) return make_error(shortcut.error());
        parsed.push_back(*shortcut);
    }
    return PluginPtr(std::make_shared<GlobalShortcutPlugin>(std::move(parsed), std::move(handler)));
}

}  // namespace platform
