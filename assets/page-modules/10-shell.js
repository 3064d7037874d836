// Shell plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.shell.<operation in camelCase>(args) -> invoke("shell:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'open'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('shell:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.shell = Object.freeze(api);
})();
