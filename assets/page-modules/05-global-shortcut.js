// Global-shortcut plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.globalShortcut.<operation in camelCase>(args) -> invoke("global-shortcut:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'is_registered',
    'register',
    'unregister',
    'unregister_all'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('global-shortcut:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.globalShortcut = Object.freeze(api);
})();
