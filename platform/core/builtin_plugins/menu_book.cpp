/*
 * Keeps menu nodes by key and trays by id, and connects the backend's tray menus to this book on
 * the first call to backend. A pick from the backend is posted back to the event loop and then
 * looked up by key in nodes_. nodes_ holds weak pointers, so an item that no menu or page still
 * holds is ignored rather than kept alive. Checking an item redraws every tray. An item with a
 * handler channel sends its event to the page that made it.
 */
#include "builtin_plugins/menu_book.hpp"

#include <cstdio>

#include "builtin_plugins/tray_resource.hpp"
#include "core/app_state.hpp"
#include "platform/app_builder.hpp"
#include "platform/events.hpp"
#include "platform/paths.hpp"

namespace platform::detail {

std::string menu_event_name(const std::string& channel) { return "menu-item-" + channel; }

TrayMenus* MenuBook::backend(const AppHandle& app) {
    TrayMenus* trays = app.state().backend->tray_menus();
    // Connecting happens once; later calls find the backend already connected and return it as is.
    if (!trays || trays->connected()) return trays;
    TrayMenus::Connection connection;
    // Weak pointers let the posted handler outlive the book and the app state without keeping
    // either alive; a pick that arrives after either is gone is dropped.
    std::weak_ptr<MenuBook> book = weak_from_this();
    std::weak_ptr<AppState> state = app.shared_state();
    // A pick is handled after the backend's signal has returned, so that redrawing a menu
    // never pulls it away under its own handler.
    connection.item_picked = [book, state](MenuItemKey key) {
        auto app_state = state.lock();
        if (!app_state) return;
        app_state->backend->post([book, state, key] {
            auto shared_book = book.lock();
            auto shared_state = state.lock();
            if (shared_book && shared_state) shared_book->picked(AppHandle(shared_state), key);
        });
    };
    // Without a cache directory the icon folder is left unset.
    if (auto cache = app_cache_directory(app)) connection.icon_folder = *cache / "tray-icons";
    trays->connect(std::move(connection));
    return trays;
}

MenuItemKey MenuBook::add_node(const AppHandle& app, const std::shared_ptr<MenuNode>& node) {
    // The key is the resource id, so a page naming an item by rid and a pick from the backend
    // refer to the same entry.
    node->key = resource_table(app).add(node);
    // Items that no menu and no page holds any more are dropped from the book now and then.
    if (nodes_.size() >= 64 && (nodes_.size() & (nodes_.size() - 1)) == 0)
        std::erase_if(nodes_, [](const auto& entry) { return entry.second.expired(); });
    nodes_[node->key] = node;
    return node->key;
}

std::shared_ptr<TrayResource> MenuBook::tray(const std::string& id) const {
    auto found = trays_.find(id);
    return found == trays_.end() ? nullptr : found->second;
}

std::string MenuBook::unused_tray_id() {
    std::string id;
    // Skips ids already taken by trays made with an explicit id: with tray-1 taken, the first call
    // gives tray-2.
    do id = "tray-" + std::to_string(++tray_count_);
    while (trays_.count(id));
    return id;
}

void MenuBook::add_tray(const std::shared_ptr<TrayResource>& tray) { trays_[tray->id] = tray; }

bool MenuBook::forget_tray(const std::string& id, const TrayResource* tray) {
    auto found = trays_.find(id);
    // Comparing the pointer keeps an old tray from removing a newer one that now has the same id.
    if (found == trays_.end() || found->second.get() != tray) return false;
    trays_.erase(found);
    return true;
}

void MenuBook::redraw_trays(const AppHandle& app) {
    TrayMenus* trays = backend(app);
    if (!trays) return;
    for (const auto& [id, tray] : trays_) {
        // A tray that fails is reported on stderr, and the other trays are still drawn.
        if (auto shown = trays->show_tray(tray->state()); !shown)
            std::fprintf(stderr, "tray %s: %s\n", id.c_str(), shown.error().c_str());
    }
}

void MenuBook::picked(const AppHandle& app, MenuItemKey key) {
    auto found = nodes_.find(key);
    if (found == nodes_.end()) return;
    auto node = found->second.lock();
    // An item disabled after its menu was drawn does nothing.
    if (!node || !node->enabled) return;
    switch (node->kind) {
        case MenuNodeKind::about:
            if (auto* trays = backend(app)) trays->show_about(node->about);
            return;
        case MenuNodeKind::quit:
            exit_app(app, 0);
            return;
        case MenuNodeKind::check:
            // The mark flips before the redraw so the tray shows the new state; the event is sent
            // afterwards.
            node->checked = !node->checked;
            redraw_trays(app);
            break;
        case MenuNodeKind::normal:
        case MenuNodeKind::icon:
            break;
        case MenuNodeKind::menu:
        case MenuNodeKind::submenu:
        case MenuNodeKind::separator:
            // Menus, submenus and separators send no event, even when they have a channel.
            return;
    }
    if (node->channel)
        (void)emit_event_to(app, node->owner_webview, menu_event_name(*node->channel),
                            Json{{"id", node->id}, {"rid", node->key}});
}

}  // namespace platform::detail
