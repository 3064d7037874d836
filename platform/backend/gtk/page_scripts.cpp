/*
 * Builds the text of the scripts put into pages at document start, writes event batches in the
 * form the page library's delivery parses, and makes the per-view tokens. Both page scripts are
 * built the same way: a head that returns early when `window.__QUENDA__` already exists, then a
 * line binding `token`, then the shared `call_core` with `invoke`, then a body. The own page
 * library's body adds listeners, delivery, emit, callbacks and metadata. The remote channel's body
 * exposes only `invoke`.
 */
#include "page_scripts.hpp"

#include <sys/random.h>

#include <cstdio>

#include "platform/json.hpp"

namespace platform::gtk {

namespace {

// The part both libraries share: posting a call and reading the host's answer.
constexpr const char* call_core = R"JS(
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quenda;
  // The JSON text of arguments that can never change, written once: a frozen plain object of
  // plain values, such as the one a toolbar hands its page script over with on every poll.
  const fixedArgsTexts = new WeakMap();
  function isFixed(args) {
    if (typeof args !== 'object' || args === null || !Object.isFrozen(args)) return false;
    if (Object.getPrototypeOf(args) !== Object.prototype) return false;
    for (const key of Object.keys(args)) {
      const field = Object.getOwnPropertyDescriptor(args, key);
      if (!('value' in field) || (typeof field.value === 'object' && field.value !== null)) return false;
    }
    return true;
  }
  function argsText(args) {
    let text = fixedArgsTexts.get(args);
    if (text !== undefined) return text;
    text = JSON.stringify(args);
    if (text !== undefined && isFixed(args)) fixedArgsTexts.set(args, text);
    return text;
  }
  function invoke(command, args) {
    if (!handler) return Promise.reject('the command bridge is not available');
    const message = { t: token, c: String(command) };
    try {
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        const view = args instanceof ArrayBuffer ? new Uint8Array(args)
                                                 : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
        message.b = Array.from(view);
      } else {
        message.a = args === undefined ? '{}' : argsText(args);
        if (message.a === undefined) message.a = 'null';
      }
    } catch (error) {
      return Promise.reject('arguments cannot be sent: ' + error);
    }
    return handler.postMessage(message).then(function (text) {
      const answer = JSON.parse(text);
      if (answer.ok) return answer.value;
      throw answer.error;
    });
  }
)JS";

// The token line has to come before `call_core`, because `invoke` reads `token` from the same
// closure.
std::string with_token(const char* head, const std::string& token, const std::string& body) {
    // The token is hex: safe inside a string literal.
    return std::string(head) + "  const token = '" + token + "';\n" + call_core + body;
}

}  // namespace

std::string own_page_library(const std::string& token, const std::string& window_label,
                             const std::string& webview_label) {
    // The labels go through the JSON writer with ensure_ascii on and no indent, so any label text
    // becomes one valid script object literal.
    const std::string metadata =
        "  const metadata = " + Json{{"window", window_label}, {"webview", webview_label}}.dump(-1, ' ', true) + ";\n";
    // The head's guard makes a second run in the same window keep the first bridge and its
    // listeners.
    return with_token(R"JS((function () {
  'use strict';
  if (window.__QUENDA__) return;
)JS",
                      token, (metadata + R"JS(
  let nextId = 1;
  const listeners = new Map();
  // The listeners of each event name, in the order added. An array is replaced, never changed,
  // when a listener of its event comes or goes, so that an event's delivery can go through the
  // array it started with and no event needs a copy of its own.
  const byEvent = new Map();
  const callbacks = new Map();

  function listenersChanged(event) {
    const current = [];
    for (const [id, listener] of listeners) if (listener.event === event) current.push([id, listener]);
    if (current.length > 0) byEvent.set(event, current);
    else byEvent.delete(event);
  }

  function targetLabel(options) {
    if (!options || options.target === undefined || options.target === null) return null;
    const target = options.target;
    if (typeof target === 'object') return target.label === undefined ? null : String(target.label);
    return String(target);
  }

  function listen(event, handler, options) {
    if (typeof handler !== 'function') return Promise.reject('listen needs a handler function');
    const id = nextId++;
    const name = String(event);
    listeners.set(id, { event: name, target: targetLabel(options), handler: handler });
    listenersChanged(name);
    return Promise.resolve(function unlisten() {
      if (listeners.delete(id)) listenersChanged(name);
    });
  }

  // A batch of events, oldest first, as the host writes it: [[event, target, [payload, ...]],
  // ...]. Each event is heard on its own, as if it had come alone (a listener added or removed
  // by one event's handler counts from the next event on).
  function deliver(text) {
    for (const [event, target, payloads] of JSON.parse(text)) {
      for (const payload of payloads) {
        const current = byEvent.get(event);
        if (current === undefined) continue;
        for (const [id, listener] of current) {
          if (target !== null && listener.target !== null && listener.target !== target) continue;
          try {
            listener.handler({ event: event, id: id, payload: payload });
          } catch (error) {
            console.error(error);
          }
        }
      }
    }
  }

  function emit(event, payload) {
    return invoke('event:emit', { event: String(event), payload: payload === undefined ? null : payload });
  }

  function transformCallback(callback, once) {
    const id = nextId++;
    callbacks.set(id, { callback: callback, once: !!once });
    Object.defineProperty(window, '_' + id, {
      configurable: true,
      value: function (result) {
        const entry = callbacks.get(id);
        if (!entry) return;
        if (entry.once) { callbacks.delete(id); delete window['_' + id]; }
        return entry.callback && entry.callback(result);
      },
    });
    return id;
  }

  // The functions cannot be replaced; the object stays open, so that the plug-ins' page
  // modules can attach their interfaces to it (window.__QUENDA__.fs, .store, ...).
  const bridge = {};
  const fixed = (value) => ({ value: value, writable: false, configurable: false, enumerable: true });
  Object.defineProperties(bridge, {
    invoke: fixed(invoke), listen: fixed(listen), emit: fixed(emit), transformCallback: fixed(transformCallback),
    __deliver: { value: deliver, writable: false, configurable: false, enumerable: false },
    metadata: fixed(Object.freeze({
      currentWindow: Object.freeze({ label: metadata.window }),
      currentWebview: Object.freeze({ label: metadata.webview, windowLabel: metadata.window }),
    })),
  });
  Object.defineProperty(window, '__QUENDA__', { value: bridge, writable: false, configurable: false, enumerable: false });
})();
)JS"));
}

std::string remote_page_channel(const std::string& token) {
    // Same head, token and core as the own page library, but only `invoke` is made reachable from
    // the page.
    return with_token(R"JS((function () {
  'use strict';
  if (window.__QUENDA__) return;
)JS",
                      token, R"JS(
  const bridge = {};
  Object.defineProperty(bridge, 'invoke', { value: invoke, writable: false, configurable: false, enumerable: true });
  Object.defineProperty(window, '__QUENDA__', { value: bridge, writable: false, configurable: false, enumerable: false });
})();
)JS");
}

void write_event_batch(const std::vector<EventDelivery>& batch, std::string& text) {
    // Clearing keeps the string's capacity, so a caller that passes the same string for every
    // frame avoids new allocations.
    text.clear();
    // Written straight into `text`: no JSON value or text of its own per event.
    nlohmann::detail::serializer<Json> write(nlohmann::detail::output_adapter<char, std::string>(text), ' ',
                                             Json::error_handler_t::replace);
    // A default Json is null, written as the target of untargeted events.
    const Json no_target;
    // One holder for each name the serializer writes, reassigned per entry instead of built anew.
    Json name;
    text += '[';
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const EventDelivery& delivery = batch[i];
        // Worked example: events a, a, b, all untargeted, become
        // [["a",null,[p1,p2]],["b",null,[p3]]]. At i=0 the entry opens with ["a",null,[ and p1 is
        // written; at i=1 the event matches, so a comma and p2 follow; at i=2 the name differs, so
        // "]]," closes the entry and ["b",null,[ opens the next.
        const bool same_entry = i > 0 && batch[i - 1].event == delivery.event && batch[i - 1].target == delivery.target;
        if (same_entry) {
            text += ',';
        } else {
            // Closes the previous entry's payload list and the entry itself before the new one
            // opens.
            if (i > 0) text += "]],";
            text += '[';
            name = delivery.event;
            write.dump(name, false, false, 0);
            text += ',';
            if (delivery.target) {
                name = *delivery.target;
                write.dump(name, false, false, 0);
            } else {
                write.dump(no_target, false, false, 0);
            }
            text += ",[";
        }
        // No pretty printing and no ASCII escaping: UTF-8 is written as it is, and invalid bytes
        // are replaced under the serializer's replace handler.
        write.dump(delivery.payload, false, false, 0);
    }
    // An empty batch opens no entry and comes out as [].
    if (!batch.empty()) text += "]]";
    text += ']';
}

std::string make_page_token() {
    // 16 random bytes, written below as 32 hex characters.
    unsigned char bytes[16] = {};
    std::size_t filled = 0;
    // getrandom may hand back fewer bytes than asked, or fail; a non-positive result adds nothing,
    // and the loop calls again until every byte is filled.
    while (filled < sizeof bytes) {
        ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got > 0) filled += static_cast<std::size_t>(got);
    }
    std::string token;
    // Each byte becomes two lowercase hex digits (0x0a gives "0a"), so the token only ever holds
    // 0-9 and a-f.
    for (unsigned char byte : bytes) {
        // Room for two digits and the terminating null that snprintf writes.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    return token;
}

}  // namespace platform::gtk
