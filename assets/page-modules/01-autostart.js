// Start-at-login plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.autostart.<operation in camelCase>(args) -> invoke("autostart:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'enable',
    'disable',
    'is_enabled'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('autostart:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.autostart = Object.freeze(api);
})();
