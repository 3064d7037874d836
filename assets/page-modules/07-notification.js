// Notification plug-in: its page interface on the global bridge object, as
// window.__QUENDA__.notification.<operation in camelCase>(args) -> invoke("notification:<operation>", args).
(function () {
  'use strict';
  var bridge = typeof window === 'undefined' ? undefined : window.__QUENDA__;
  if (!bridge || typeof bridge.invoke !== 'function') return;
  var operations = [
    'batch',
    'cancel',
    'check_permissions',
    'create_channel',
    'delete_channel',
    'get_active',
    'get_pending',
    'is_permission_granted',
    'list_channels',
    'notify',
    'permission_state',
    'register_action_types',
    'register_listener',
    'remove_active',
    'request_permission',
    'show'
  ];
  var api = {};
  operations.forEach(function (operation) {
    var name = operation.replace(/_([a-z])/g, function (_, letter) { return letter.toUpperCase(); });
    api[name] = function (args) {
      return bridge.invoke('notification:' + operation, args === undefined ? {} : args);
    };
  });
  bridge.notification = Object.freeze(api);
})();
