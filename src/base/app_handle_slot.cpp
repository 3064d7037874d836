/*
 * Stores the application handle at most once, behind a mutex that all copies of a slot share, and
 * offers one process-wide slot created on first use.
 */
#include "base/app_handle_slot.hpp"

namespace quenda {

AppHandleSlot::AppHandleSlot() : shared_(std::make_shared<Shared>()) {}

bool AppHandleSlot::fill(const platform::AppHandle& app) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->handle) return false;
    shared_->handle = app;
    return true;
}

std::optional<platform::AppHandle> AppHandleSlot::get() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->handle;
}

AppHandleSlot& app_handle_slot() {
    static AppHandleSlot slot;
    return slot;
}

}  // namespace quenda
