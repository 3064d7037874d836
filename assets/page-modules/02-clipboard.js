// Clipboard plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.clipboard.<operation in camelCase>(args) -> invoke("clipboard:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'clear',
    'read_image',
    'read_text',
    'write_html',
    'write_image',
    'write_text'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('clipboard:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.clipboard = Object.freeze(api);
})();
