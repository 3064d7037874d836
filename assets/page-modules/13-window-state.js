// Window-state plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.windowState.<operation in camelCase>(args) -> invoke("window-state:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'filename',
    'restore_state',
    'save_window_state'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('window-state:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.windowState = Object.freeze(api);
})();
