// OS-information plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.os.<operation in camelCase>(args) -> invoke("os:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'platform',
    'version',
    'family',
    'os_type',
    'arch',
    'locale',
    'hostname',
    'exe_extension'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('os:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.os = Object.freeze(api);
})();
