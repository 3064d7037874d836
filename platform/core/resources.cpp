/*
 * Maps ids from an increasing counter to shared resources under one mutex; close removes the entry
 * before it closes the resource.
 */
#include "platform/resources.hpp"

#include "core/app_state.hpp"

namespace platform {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    ResourceId id = next_++;
    resources_[id] = std::move(resource);
    return id;
}

std::shared_ptr<Resource> ResourceTable::find(ResourceId id) const {
    std::lock_guard lock(mutex_);
    auto found = resources_.find(id);
    return found == resources_.end() ? nullptr : found->second;
}

bool ResourceTable::close(ResourceId id) {
    std::shared_ptr<Resource> resource;
    {
        std::lock_guard lock(mutex_);
        auto found = resources_.find(id);
        if (found == resources_.end()) return false;
        resource = std::move(found->second);
        resources_.erase(found);
    }
    // Runs after the lock is released, so a slow close, or one that calls back into the table,
    // neither holds nor re-takes the mutex.
    resource->close();
    return true;
}

ResourceTable& resource_table(const AppHandle& app) { return app.state().resources; }

}  // namespace platform
