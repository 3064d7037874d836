#pragma once
// A tray icon that a page made: what it shows, kept by the core and drawn by the backend.
// Closing its handle ("resources:close", "tray:remove_by_id") takes it off the panel.

#include <memory>
#include <optional>
#include <string>

#include "builtin_plugins/menu_nodes.hpp"
#include "core/tray_menus.hpp"
#include "platform/resources.hpp"

namespace platform::detail {

struct AppState;
class MenuBook;

class TrayResource : public Resource {
public:
    TrayResource(std::weak_ptr<MenuBook> book, std::weak_ptr<AppState> app, std::string id)
        : id(std::move(id)), book_(std::move(book)), app_(std::move(app)) {}

    const std::string id;
    ResourceId rid = 0;
    std::shared_ptr<const RgbaImage> icon;
    std::optional<std::string> tooltip;
    std::optional<std::string> title;
    bool visible = true;
    std::shared_ptr<MenuNode> menu;

    TrayState state() const;
    void close() override;

private:
    std::weak_ptr<MenuBook> book_;
    std::weak_ptr<AppState> app_;
};

}  // namespace platform::detail
