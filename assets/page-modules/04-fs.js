// File-system plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.fs.<operation in camelCase>(args) -> invoke("fs:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'copy_file',
    'create',
    'exists',
    'fstat',
    'ftruncate',
    'lstat',
    'mkdir',
    'open',
    'read',
    'read_dir',
    'read_file',
    'read_text_file',
    'read_text_file_lines',
    'read_text_file_lines_next',
    'remove',
    'rename',
    'seek',
    'stat',
    'truncate',
    'unwatch',
    'watch',
    'write',
    'write_file',
    'write_text_file'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('fs:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.fs = Object.freeze(api);
})();
