/*
 * Supplies the text of a script that, when run in a page, puts its own Notification class on the
 * window, but only if the host's invoke bridge is present and the marker is not set yet.
 * Constructing a notification sends its title, body, icon, tag and silent flag to the plug-in's
 * notify operation. The promised id fires show when it arrives and error when it fails. close
 * waits for that id, asks remove_active, then fires close. requestPermission maps the host's
 * answer to granted, denied or default, keeps the last value when the call fails, and also hands
 * it to an old-style callback. At start an is_permission_granted query can lift the default state
 * to granted.
 */
#include "page_script.hpp"

namespace plugins::notification {

namespace {

// `window.__QUENDA__.invoke` is the one channel a remote page has (its calls may reach only
// this plug-in); without it the page keeps its own Notification interface. A marker on the
// window makes a second run do nothing.
constexpr const char* script = R"JS((function () {
  'use strict';
  if (typeof window === 'undefined') return;
  var marker = typeof Symbol === 'function' ? Symbol.for('quenda.notification') : '__quendaNotification';
  if (window[marker]) return;
  var bridge = window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  try {
    Object.defineProperty(window, marker, { value: true });
  } catch (error) {
    return;
  }

  function invoke(operation, args) {
    try {
      return Promise.resolve(bridge.invoke('notification:' + operation, args));
    } catch (error) {
      return Promise.reject(error);
    }
  }

  var permission = 'default';
  // The host answers "granted" or "denied"; "prompt", "prompt-with-rationale" and anything
  // else mean the user has not decided.
  function toPermission(answer) {
    return answer === 'granted' || answer === 'denied' ? answer : 'default';
  }

  function text(value) {
    return value === undefined || value === null ? undefined : String(value);
  }

  function fire(target, type) {
    var event;
    try {
      event = new Event(type);
      if (typeof target.dispatchEvent === 'function') target.dispatchEvent(event);
    } catch (error) {
      event = { type: type, target: target };
    }
    var handler = target['on' + type];
    if (typeof handler === 'function') {
      try {
        handler.call(target, event);
      } catch (error) {
        setTimeout(function () { throw error; });
      }
    }
  }

  var Base = typeof EventTarget === 'function' ? EventTarget : function () {};

  class Notification extends Base {
    constructor(title, options) {
      super();
      if (arguments.length === 0) throw new TypeError("Failed to construct 'Notification': 1 argument required");
      var given = options !== null && typeof options === 'object' ? options : {};
      if (title !== null && typeof title === 'object') {
        given = title;
        title = title.title;
      }
      var request = { title: String(title === undefined ? '' : title) };
      var fields = ['body', 'icon', 'tag'];
      for (var i = 0; i < fields.length; i++) {
        var value = text(given[fields[i]]);
        if (value !== undefined) request[fields[i]] = value;
      }
      if (given.silent !== undefined && given.silent !== null) request.silent = !!given.silent;
      var shown = {
        title: request.title, body: request.body || '', icon: request.icon || '', tag: request.tag || '',
        silent: request.silent === undefined ? null : request.silent, data: given.data === undefined ? null : given.data,
      };
      for (var key in shown) Object.defineProperty(this, key, { value: shown[key], enumerable: true });
      this.onclick = null;
      this.onshow = null;
      this.onerror = null;
      this.onclose = null;

      var self = this;
      var id = invoke('notify', { options: request });
      Object.defineProperty(this, 'close', {
        value: function () {
          id.then(function (shownId) {
            return invoke('remove_active', { notifications: [{ id: shownId }] });
          }).then(function () { fire(self, 'close'); }, function () {});
        },
      });
      id.then(function () { fire(self, 'show'); }, function () { fire(self, 'error'); });
    }

    static requestPermission(callback) {
      return invoke('request_permission', {}).then(function (answer) {
        permission = toPermission(answer);
        return permission;
      }, function () {
        return permission;
      }).then(function (state) {
        if (typeof callback === 'function') callback(state);
        return state;
      });
    }
  }

  Object.defineProperty(Notification, 'permission', {
    get: function () { return permission; }, enumerable: true, configurable: false,
  });

  Object.defineProperty(window, 'Notification', {
    value: Notification, writable: true, configurable: true, enumerable: false,
  });

  invoke('is_permission_granted', {}).then(function (granted) {
    if (granted === true && permission === 'default') permission = 'granted';
  }, function () {});
})();
)JS";

}  // namespace

// Every caller gets the same string object, so the reference it returns stays valid for the rest
// of the program and can be handed to each web view without copying the script per call.
const std::string& notification_page_script() {
    // Built from the raw literal on the first call only; the language runs that initialisation
    // exactly once, even when several threads make the first call at the same time.
    static const std::string text(script);
    return text;
}

}  // namespace plugins::notification
