#pragma once
// What a builder takes beyond the public operations (platform/app_builder.hpp): for the
// platform's own code and for test hosts, never for pages or plug-ins.

#include <functional>
#include <memory>

#include "platform/app_builder.hpp"
#include "platform/dialogs.hpp"

namespace platform {

// Makes dialogs given `post`, which queues a task for the event loop (also when called there).
using DialogsFactory = std::function<std::shared_ptr<Dialogs>(std::function<void(std::function<void()>)> post)>;

struct BuilderAccess {
    // Dialogs that take the backend's place for the whole run: a test host answers them from a
    // file of queued answers instead of showing them.
    static void replace_dialogs(AppBuilder& builder, DialogsFactory make);
};

}  // namespace platform
