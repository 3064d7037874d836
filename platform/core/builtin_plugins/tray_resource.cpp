#include "builtin_plugins/tray_resource.hpp"

#include "builtin_plugins/menu_book.hpp"
#include "core/app_state.hpp"
#include "core/loop.hpp"

namespace platform::detail {

TrayState TrayResource::state() const {
    TrayState state;
    state.id = id;
    state.icon = icon;
    state.tooltip = tooltip;
    state.title = title;
    state.visible = visible;
    if (menu) state.menu = menu->model();
    return state;
}

void TrayResource::close() {
    auto app = app_.lock();
    if (!app) return;
    post_to_loop(*app, [app, book = book_, id = id, self = this] {
        // A tray made since with the same id is not this one's to take down.
        auto shared = book.lock();
        if (shared && !shared->forget_tray(id, self)) return;
        if (auto* trays = app->backend->tray_menus()) trays->remove_tray(id);
    });
}

}  // namespace platform::detail
