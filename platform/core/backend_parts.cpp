// The parts of the backend that plug-ins reach through the platform operations.

#include "core/app_state.hpp"
#include "platform/clipboard.hpp"
#include "platform/dialogs.hpp"

namespace platform {

Dialogs* dialogs(const AppHandle& app) {
    auto& state = app.state();
    return state.dialogs ? state.dialogs.get() : state.backend->dialogs();
}

Clipboard* clipboard(const AppHandle& app) { return app.state().backend->clipboard(); }

}  // namespace platform
