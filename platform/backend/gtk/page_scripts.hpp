#pragma once
// The scripts the backend puts into pages at document start (top frame only).
//
// Own pages get the page library, `window.__QUENDA__`:
//   invoke(command, args = {}) -> Promise: resolves with the JSON reply, rejects with the
//       rejection text. `args` may be any JSON value, or an ArrayBuffer / typed array (sent
//       as raw bytes).
//   listen(event, handler, options?) -> Promise<unlisten>: `handler({event, id, payload})`;
//       `options.target` (a label, or an object with `label`) narrows it to events emitted to
//       that label; without a target the listener also hears every targeted event.
//   emit(event, payload) -> Promise: the framework's event service ("event:emit").
//   transformCallback(fn, once) -> id: a page callback by number, for plug-in modules.
//   metadata.currentWindow.label, metadata.currentWebview.label: where the page runs.
// These cannot be replaced; the plug-ins' page modules attach their interfaces beside them.
// Remote pages get `window.__QUENDA__ = { invoke }` only: the channel the plug-ins' page
// scripts (notifications) use. The host decides what such a call may reach.
//
// Both talk to the host through the script message handler `message_handler_name`, posting
// {t: token, c: command, a: JSON text} or {t, c, b: [bytes]}; the host answers with JSON text
// {"ok":true,"value":...} or {"ok":false,"error":"..."} that the page parses, so no answer is
// ever run as script. The token, a per-web-view secret held in the library's closure, keeps
// frames that did not get the library (iframes) from calling in the page's name.

#include <string>
#include <vector>

#include "core/backend.hpp"

namespace platform::gtk {

inline constexpr const char* message_handler_name = "quenda";

std::string own_page_library(const std::string& token, const std::string& window_label,
                             const std::string& webview_label);
std::string remote_page_channel(const std::string& token);

// Events reach an own page as one call of a function whose body never changes (the page
// compiles it once), with the batch as its one argument, named `event_batch_argument`: a JSON
// text of [[event, target or null, [payload, ...]], ...], oldest first, where events in a row
// with the same name and target share one entry.
inline constexpr const char* event_delivery_function =
    "window.__QUENDA__ && window.__QUENDA__.__deliver && window.__QUENDA__.__deliver(batch);";
inline constexpr const char* event_batch_argument = "batch";
// Writes that text into `text`, replacing what it held (its room is reused). Text that is not
// valid UTF-8 in an event is replaced, as in every answer to a page.
void write_event_batch(const std::vector<EventDelivery>& batch, std::string& text);

// A fresh random token.
std::string make_page_token();

}  // namespace platform::gtk
