#include "page_scripts.hpp"

#include <sys/random.h>

#include <cstdio>

#include "platform/json.hpp"

namespace platform::gtk {

namespace {

// The part both libraries share: posting a call and reading the host's answer.
constexpr const char* call_core = R"JS(
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quenda;
  function invoke(command, args) {
    if (!handler) return Promise.reject('the command bridge is not available');
    const message = { t: token, c: String(command) };
    try {
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        const view = args instanceof ArrayBuffer ? new Uint8Array(args)
                                                 : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
        message.b = Array.from(view);
      } else {
        message.a = JSON.stringify(args === undefined ? {} : args);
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

std::string with_token(const char* head, const std::string& token, const std::string& body) {
    // The token is hex: safe inside a string literal.
    return std::string(head) + "  const token = '" + token + "';\n" + call_core + body;
}

}  // namespace

std::string own_page_library(const std::string& token, const std::string& window_label,
                             const std::string& webview_label) {
    const std::string metadata =
        "  const metadata = " + Json{{"window", window_label}, {"webview", webview_label}}.dump(-1, ' ', true) + ";\n";
    return with_token(R"JS((function () {
  'use strict';
  if (window.__QUENDA__) return;
)JS",
                      token, (metadata + R"JS(
  let nextId = 1;
  const listeners = new Map();
  const callbacks = new Map();

  function targetLabel(options) {
    if (!options || options.target === undefined || options.target === null) return null;
    const target = options.target;
    if (typeof target === 'object') return target.label === undefined ? null : String(target.label);
    return String(target);
  }

  function listen(event, handler, options) {
    if (typeof handler !== 'function') return Promise.reject('listen needs a handler function');
    const id = nextId++;
    listeners.set(id, { event: String(event), target: targetLabel(options), handler: handler });
    return Promise.resolve(function unlisten() { listeners.delete(id); });
  }

  // A batch of events, oldest first: each is heard on its own, as if it had come alone (a
  // listener added or removed by one event's handler counts from the next event on).
  function deliver(text) {
    for (const message of JSON.parse(text)) {
      for (const [id, listener] of Array.from(listeners)) {
        if (listener.event !== message.event) continue;
        if (message.target !== null && listener.target !== null && listener.target !== message.target) continue;
        try {
          listener.handler({ event: message.event, id: id, payload: message.payload });
        } catch (error) {
          console.error(error);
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

std::string event_delivery_script(const std::string& events_json) {
    // JSON text inside a JSON string literal (ASCII only) is a valid JavaScript string literal.
    std::string literal = Json(events_json).dump(-1, ' ', true);
    return "window.__QUENDA__ && window.__QUENDA__.__deliver && window.__QUENDA__.__deliver(" + literal + ");";
}

std::string make_page_token() {
    unsigned char bytes[16] = {};
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got > 0) filled += static_cast<std::size_t>(got);
    }
    std::string token;
    for (unsigned char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    return token;
}

}  // namespace platform::gtk
