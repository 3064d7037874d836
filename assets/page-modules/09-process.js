// Process plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.process.<operation in camelCase>(args) -> invoke("process:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'exit',
    'restart'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('process:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.process = Object.freeze(api);
})();
