#pragma once
// The running instance's side of every hand-off, whatever carried it: the plug-in's callback
// runs on the event-loop thread, and the sender learns that its start was handled only after
// the callback has returned.

#include "hand_off_message.hpp"
#include "platform/app.hpp"
#include "plugins/plugins.hpp"

namespace plugins::single_instance {

// False when the application has gone (or its loop has ended) or the callback failed.
HandOffReceiver second_start_receiver(const platform::AppHandle& app, SecondInstanceCallback callback);

}  // namespace plugins::single_instance
