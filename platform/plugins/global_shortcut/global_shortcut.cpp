// The global-shortcut plug-in: holds system-wide key grabs for the whole process. The start-up
// list is grabbed when the plug-in is set up; pages add and remove shortcuts through
// "global-shortcut:register", "unregister", "unregister_all" and "is_registered". Every press
// and release of a held shortcut goes first to the page that registered it (as the event
// "global-shortcut-<channel id>" to that page's web view) and then to the plug-in-wide handler.
//
// Threads: pages' calls arrive on the event loop; the backend may report a key from a thread
// of its own, so every report is carried over to the event loop before anything looks at the
// held shortcuts or reaches a page or the handler.

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>

#include "platform/events.hpp"
#include "platform/global_shortcut.hpp"
#include "platform/loop.hpp"
#include "platform/webview.hpp"
#include "plugins/plugins.hpp"
#include "shortcut_args.hpp"

namespace platform {

namespace {

using plugins::global_shortcut::read_channel_id;
using plugins::global_shortcut::read_shortcut_texts;
using plugins::global_shortcut::shortcut_event_name;

void report_failure(const std::string& what) {
    std::fprintf(stderr, "global-shortcut: %s\n", what.c_str());
    std::fflush(stderr);
}

// The page that registered a shortcut and the channel its reports go out on.
struct PageChannel {
    std::string webview_label;
    std::string channel;
};

struct HeldShortcut {
    Shortcut shortcut;
    std::string text;                 // as it was registered: reports carry this text
    std::optional<PageChannel> page;  // none for the start-up list
};

struct ParsedText {
    std::string text;
    Shortcut shortcut;
};

Result<std::vector<ParsedText>> parse_all(const std::vector<std::string>& texts) {
    std::vector<ParsedText> parsed;
    for (const auto& text : texts) {
        auto shortcut = parse_shortcut(text);
        if (!shortcut) return make_error(shortcut.error());
        parsed.push_back({text, *shortcut});
    }
    return parsed;
}

const char* state_name(ShortcutState state) { return state == ShortcutState::pressed ? "Pressed" : "Released"; }

class GlobalShortcutPlugin : public Plugin, public std::enable_shared_from_this<GlobalShortcutPlugin> {
public:
    GlobalShortcutPlugin(std::vector<ParsedText> startup, ShortcutHandler handler)
        : startup_(std::move(startup)), handler_(std::move(handler)) {}

    std::string name() const override { return "global-shortcut"; }

    Status initialize(const AppHandle& app) override {
        // A combination that another program holds is reported and skipped, so a busy key
        // never keeps the application from starting.
        for (const auto& entry : startup_) {
            std::lock_guard lock(mutex_);
            if (find_held(entry.shortcut.id()) != held_.end()) continue;  // listed twice
            if (auto grabbed = grab_shortcut(app, entry.shortcut); !grabbed) {
                report_failure("could not register " + entry.shortcut.text() + ": " + grabbed.error());
                continue;
            }
            held_.push_back({entry.shortcut, entry.text, std::nullopt});
        }
        // The sink lives in the application; it reaches back through weak references so that
        // neither keeps the other alive.
        WeakAppHandle weak_app(app);
        std::weak_ptr<GlobalShortcutPlugin> weak_self = shared_from_this();
        set_shortcut_sink(app, [weak_app, weak_self](const Shortcut& shortcut, ShortcutState key_state) {
            auto running = weak_app.lock();
            if (!running.valid()) return;
            run_on_loop(running, [weak_app, weak_self, shortcut, key_state] {
                auto self = weak_self.lock();
                auto running = weak_app.lock();
                if (self && running.valid()) self->deliver(running, shortcut, key_state);
            });
        });
        return Status::success();
    }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "register") serve_register(call);
        else if (operation == "unregister") serve_unregister(call);
        else if (operation == "unregister_all") serve_unregister_all(call);
        else if (operation == "is_registered") serve_is_registered(call);
        else return false;
        return true;
    }

private:
    void serve_register(Call& call) {
        auto texts = read_shortcut_texts(call);
        if (auto* error = std::get_if<ArgError>(&texts)) return reject_call(std::move(call), error->text());
        auto channel = read_channel_id(call);
        if (auto* error = std::get_if<ArgError>(&channel)) return reject_call(std::move(call), error->text());
        auto parsed = parse_all(std::get<std::vector<std::string>>(texts));
        if (!parsed) return reject_call(std::move(call), parsed.error());
        PageChannel page{call.source().webview_label, std::get<std::string>(channel)};
        if (auto held = hold(call.app(), *parsed, page); !held) return reject_call(std::move(call), held.error());
        resolve_call(std::move(call), nullptr);
    }

    void serve_unregister(Call& call) {
        auto texts = read_shortcut_texts(call);
        if (auto* error = std::get_if<ArgError>(&texts)) return reject_call(std::move(call), error->text());
        auto parsed = parse_all(std::get<std::vector<std::string>>(texts));
        if (!parsed) return reject_call(std::move(call), parsed.error());
        if (auto released = release(call.app(), *parsed); !released)
            return reject_call(std::move(call), released.error());
        resolve_call(std::move(call), nullptr);
    }

    void serve_unregister_all(Call& call) {
        std::lock_guard lock(mutex_);
        for (const auto& entry : held_) ungrab(call.app(), entry.shortcut);
        held_.clear();
        resolve_call(std::move(call), nullptr);
    }

    void serve_is_registered(Call& call) {
        auto text = read_call_arg<std::string>(call, "shortcut");
        if (auto* error = std::get_if<ArgError>(&text)) return reject_call(std::move(call), error->text());
        auto shortcut = parse_shortcut(std::get<std::string>(text));
        if (!shortcut) return reject_call(std::move(call), shortcut.error());
        bool held;
        {
            std::lock_guard lock(mutex_);
            held = find_held(shortcut->id()) != held_.end();
        }
        resolve_call(std::move(call), held);
    }

    std::vector<HeldShortcut>::iterator find_held(std::uint32_t id) {
        return std::find_if(held_.begin(), held_.end(), [id](const HeldShortcut& held) { return held.shortcut.id() == id; });
    }

    // Grabs every shortcut of the list, or none: a combination held already (by this program,
    // also earlier in the same list) or refused by the system undoes the grabs made so far.
    Status hold(const AppHandle& app, const std::vector<ParsedText>& list, const PageChannel& page) {
        std::lock_guard lock(mutex_);
        std::size_t before = held_.size();
        std::optional<std::string> failure;
        for (const auto& entry : list) {
            if (find_held(entry.shortcut.id()) != held_.end()) {
                failure = "shortcut `" + entry.text + "` is already registered";
                break;
            }
            if (auto grabbed = grab_shortcut(app, entry.shortcut); !grabbed) {
                failure = "cannot register `" + entry.text + "`: " + grabbed.error();
                break;
            }
            held_.push_back({entry.shortcut, entry.text, page});
        }
        if (!failure) return Status::success();
        for (std::size_t i = before; i < held_.size(); ++i) ungrab(app, held_[i].shortcut);
        held_.resize(before);
        return make_error(*failure);
    }

    // Releases every shortcut of the list, or none when one of them is not held.
    Status release(const AppHandle& app, const std::vector<ParsedText>& list) {
        std::lock_guard lock(mutex_);
        for (const auto& entry : list)
            if (find_held(entry.shortcut.id()) == held_.end())
                return make_error("shortcut `" + entry.text + "` is not registered");
        for (const auto& entry : list) {
            auto found = find_held(entry.shortcut.id());
            if (found == held_.end()) continue;  // named twice in the list
            ungrab(app, found->shortcut);
            held_.erase(found);
        }
        return Status::success();
    }

    // The plug-in lets go of the shortcut whatever the system answers: a grab that the system
    // no longer knows is gone all the same.
    static void ungrab(const AppHandle& app, const Shortcut& shortcut) {
        if (auto ungrabbed = ungrab_shortcut(app, shortcut); !ungrabbed)
            report_failure("could not release " + shortcut.text() + ": " + ungrabbed.error());
    }

    // On the event loop.
    void deliver(const AppHandle& app, const Shortcut& pressed, ShortcutState key_state) {
        std::optional<HeldShortcut> held;
        {
            std::lock_guard lock(mutex_);
            if (auto found = find_held(pressed.id()); found != held_.end()) held = *found;
        }
        // A report that was on its way while the shortcut was unregistered belongs to nobody.
        if (!held) return;
        // The page may be gone while its shortcut stays held: its reports are dropped, never
        // handed to whatever page listens under that name now.
        if (held->page && find_webview(app, held->page->webview_label)) {
            Json payload = {{"shortcut", held->text}, {"id", held->shortcut.id()}, {"state", state_name(key_state)}};
            if (auto sent = emit_event_to(app, held->page->webview_label, shortcut_event_name(held->page->channel), payload);
                !sent)
                report_failure("could not report " + held->text + ": " + sent.error());
        }
        if (handler_) handler_(app, held->shortcut, ShortcutEvent{held->shortcut.id(), key_state});
    }

    std::vector<ParsedText> startup_;
    ShortcutHandler handler_;
    std::mutex mutex_;
    std::vector<HeldShortcut> held_;  // in the order they were grabbed
};

}  // namespace

}  // namespace platform

namespace plugins {

platform::Result<platform::PluginPtr> register_global_shortcut(const std::vector<std::string>& shortcuts,
                                                               platform::ShortcutHandler handler) {
    auto parsed = platform::parse_all(shortcuts);
    if (!parsed) return platform::make_error(parsed.error());
    return platform::PluginPtr(std::make_shared<platform::GlobalShortcutPlugin>(std::move(*parsed), std::move(handler)));
}

}  // namespace plugins
