#pragma once
// The one piece of process-wide state of the native host: a copy of the application handle,
// put in by setup_app before the input listener starts, so the listener (which runs on a thread
// of its own) can reach the application.

#include <memory>
#include <mutex>
#include <optional>

#include "platform/app.hpp"

namespace quenda {

// A slot filled at most once. Copies refer to the same slot, so one can be handed to a task
// that outlives the code that made it.
class AppHandleSlot {
public:
    AppHandleSlot();

    // Keeps `app` when the slot is still empty; a filled slot is never replaced. Returns true
    // when this call filled it.
    bool fill(const platform::AppHandle& app);
    // A copy of the handle, or none while the slot is empty.
    std::optional<platform::AppHandle> get() const;

private:
    struct Shared {
        mutable std::mutex mutex;
        std::optional<platform::AppHandle> handle;
    };
    std::shared_ptr<Shared> shared_;
};

// The slot of this process.
AppHandleSlot& app_handle_slot();

}  // namespace quenda
