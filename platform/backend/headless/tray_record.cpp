#include "headless/tray_record.hpp"

#include <algorithm>

#include "headless/headless.hpp"

namespace platform::headless {

HeadlessTrayMenus& HeadlessBackend::trays() {
    std::call_once(trays_made_, [this] { trays_ = std::make_shared<HeadlessTrayMenus>(); });
    return *trays_;
}

TrayMenus* HeadlessBackend::tray_menus() { return &trays(); }

namespace {

const MenuEntry* find_entry(const std::vector<MenuEntry>& entries, const std::string& id) {
    for (const auto& entry : entries) {
        if (entry.id == id) return &entry;
        if (const auto* inside = find_entry(entry.items, id)) return inside;
    }
    return nullptr;
}

}  // namespace

Status HeadlessTrayMenus::show_tray(const TrayState& tray) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(trays_.begin(), trays_.end(), [&](const TrayState& t) { return t.id == tray.id; });
    if (found == trays_.end()) trays_.push_back(tray);
    else *found = tray;
    return Status::success();
}

void HeadlessTrayMenus::remove_tray(const std::string& id) {
    std::lock_guard lock(mutex_);
    std::erase_if(trays_, [&](const TrayState& t) { return t.id == id; });
}

Status HeadlessTrayMenus::popup_menu(const MenuModel& menu, const std::string& window_label,
                                     std::optional<LogicalPosition> at) {
    std::lock_guard lock(mutex_);
    popups_.push_back(Popup{menu, window_label, at});
    return Status::success();
}

void HeadlessTrayMenus::show_about(const AboutInfo& about) {
    std::lock_guard lock(mutex_);
    about_boxes_.push_back(about);
}

std::optional<TrayState> HeadlessTrayMenus::tray(const std::string& id) const {
    std::lock_guard lock(mutex_);
    for (const auto& tray : trays_)
        if (tray.id == id) return tray;
    return std::nullopt;
}

std::vector<std::string> HeadlessTrayMenus::tray_ids() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& tray : trays_) ids.push_back(tray.id);
    return ids;
}

std::vector<HeadlessTrayMenus::Popup> HeadlessTrayMenus::popups() const {
    std::lock_guard lock(mutex_);
    return popups_;
}

std::vector<AboutInfo> HeadlessTrayMenus::about_boxes() const {
    std::lock_guard lock(mutex_);
    return about_boxes_;
}

bool HeadlessTrayMenus::pick(const MenuModel& menu, const std::string& item_id) {
    const MenuEntry* entry = find_entry(menu.items, item_id);
    if (!entry) return false;
    report_pick(entry->key);
    return true;
}

bool HeadlessTrayMenus::pick_tray_item(const std::string& tray_id, const std::string& item_id) {
    auto shown = tray(tray_id);
    return shown && shown->menu && pick(*shown->menu, item_id);
}

bool HeadlessTrayMenus::pick_popup_item(std::size_t popup, const std::string& item_id) {
    auto shown = popups();
    return popup < shown.size() && pick(shown[popup].menu, item_id);
}

}  // namespace platform::headless
