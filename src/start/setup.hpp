#pragma once
// The setup hook: runs once on the event-loop thread, after window "main" exists, and prepares
// the native side for the life of the process.

#include "base/app_handle_slot.hpp"
#include "platform/app.hpp"
#include "platform/result.hpp"

namespace quenda {

// In order: fills `slot` with the handle, turns the native decorations of window "main" off
// (the interface draws its own title bar), adds the developer-tools shortcut, and starts the
// input listener on the blocking pool without waiting for it. Always succeeds.
platform::Status setup_app(const platform::AppHandle& app, AppHandleSlot slot);
// The same with the process's app_handle_slot.
platform::Status setup_app(const platform::AppHandle& app);

}  // namespace quenda
