// Store plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.store.<operation in camelCase>(args) -> invoke("store:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'clear',
    'create_store',
    'delete',
    'entries',
    'get',
    'has',
    'keys',
    'length',
    'load',
    'reset',
    'save',
    'set',
    'values'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('store:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.store = Object.freeze(api);
})();
