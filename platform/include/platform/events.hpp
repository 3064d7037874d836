#pragma once
// Named events with JSON payloads, from the host to the pages.

#include <string>

#include "platform/app.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"

namespace platform {

// Sends the event to every window and every web view: every listener of every own page.
Status emit_event(const AppHandle& app, const std::string& event, Json payload);

// Sends the event to the window and web views with the given label. Listeners that a page
// registered without a target receive it too, in every own page.
Status emit_event_to(const AppHandle& app, const std::string& target, const std::string& event, Json payload);

}  // namespace platform
