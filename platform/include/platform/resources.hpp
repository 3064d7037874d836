#pragma once
// Resources that pages hold by number: an open store, a running request, an open file, a tray
// icon, a menu. A page gets a resource id when a plug-in creates one, uses it in later calls
// and gives it back with "resources:close". Ids are never reused within a process.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/app.hpp"

namespace platform {

using ResourceId = std::uint32_t;

class Resource {
public:
    virtual ~Resource() = default;
    // Called when the page closes the resource (and when the application ends).
    virtual void close() {}
};

class ResourceTable {
public:
    ResourceId add(std::shared_ptr<Resource> resource);
    // The resource with this id when it exists and is a T; else null.
    template <class T>
    std::shared_ptr<T> get(ResourceId id) const {
        return std::dynamic_pointer_cast<T>(find(id));
    }
    std::shared_ptr<Resource> find(ResourceId id) const;
    // Removes and closes it; false when no such resource.
    bool close(ResourceId id);

private:
    mutable std::mutex mutex_;
    ResourceId next_ = 1;
    std::map<ResourceId, std::shared_ptr<Resource>> resources_;
};

// The application's resource table.
ResourceTable& resource_table(const AppHandle& app);

}  // namespace platform
