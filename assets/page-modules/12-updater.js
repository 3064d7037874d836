// Updater plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.updater.<operation in camelCase>(args) -> invoke("updater:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'check',
    'download',
    'download_and_install',
    'install'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('updater:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.updater = Object.freeze(api);
})();
