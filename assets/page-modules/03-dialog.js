// Dialog plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.dialog.<operation in camelCase>(args) -> invoke("dialog:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'ask',
    'confirm',
    'message',
    'open',
    'save'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('dialog:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.dialog = Object.freeze(api);
})();
