// HTTP plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.http.<operation in camelCase>(args) -> invoke("http:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'fetch',
    'fetch_cancel',
    'fetch_read_body',
    'fetch_send'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('http:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.http = Object.freeze(api);
})();
