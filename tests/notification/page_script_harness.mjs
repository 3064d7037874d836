// Runs the notification page script in a fresh Node context that stands in for a page: a
// window with its own Notification, and (unless a case says otherwise) the bridge channel
// window.__QUENDA__ whose invoke records every call and answers from a table.
//
//   node page_script_harness.mjs <script file> <case>
// prints "ok" and exits 0, or prints what went wrong and exits 1.

import fs from 'node:fs';
import vm from 'node:vm';
import assert from 'node:assert/strict';

const [scriptPath, caseName] = process.argv.slice(2);
const source = fs.readFileSync(scriptPath, 'utf8');

let unhandled = [];
process.on('unhandledRejection', (reason) => unhandled.push(reason));

function makePage({ bridge = true, answers = {} } = {}) {
  const calls = [];
  const original = function Notification() {};
  const window = { Notification: original, EventTarget, Event, setTimeout, console };
  if (bridge === true) {
    window.__QUENDA__ = Object.freeze({
      invoke(command, args) {
        calls.push({ command, args: JSON.parse(JSON.stringify(args)) });
        let answer = answers[command];
        if (typeof answer === 'function') answer = answer(args);
        if (answer instanceof Error) return Promise.reject(answer.message);
        return Promise.resolve(answer === undefined ? null : answer);
      },
    });
  } else if (bridge !== false) {
    window.__QUENDA__ = bridge;
  }
  window.window = window;
  vm.createContext(window);
  return {
    window,
    calls,
    original,
    run: () => vm.runInContext(source, window),
    eval: (code) => vm.runInContext(code, window),
    // The calls after the start-up question about the permission.
    notifications: () => calls.filter((call) => call.command !== 'notification:is_permission_granted'),
  };
}

// Errors thrown inside the page's context have that context's TypeError.
const isTypeError = (error) => error && error.name === 'TypeError';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

const cases = {
  async 'plain-text-is-the-title'() {
    const page = makePage({ answers: { 'notification:notify': 1 } });
    page.run();
    page.eval("new Notification('Hello')");
    await settle();
    assert.deepEqual(page.notifications(), [{ command: 'notification:notify', args: { options: { title: 'Hello' } } }]);
  },

  async 'options-are-passed-and-nothing-else'() {
    const page = makePage({ answers: { 'notification:notify': 1 } });
    page.run();
    const shown = page.eval(`new Notification('Title', {
      body: 'Body', icon: '/icon.png', tag: 'chat', silent: true, data: { x: 1 },
      vibrate: [100], requireInteraction: true, actions: [{ action: 'a', title: 'A' }] })`);
    await settle();
    assert.deepEqual(page.notifications(), [{
      command: 'notification:notify',
      args: { options: { title: 'Title', body: 'Body', icon: '/icon.png', tag: 'chat', silent: true } },
    }]);
    assert.equal(shown.title, 'Title');
    assert.equal(shown.body, 'Body');
    assert.equal(JSON.stringify(shown.data), '{"x":1}');
    // A title that is not text becomes text; options given first are read as options.
    page.eval("new Notification(42); new Notification({ title: 'From options', body: 'B' })");
    await settle();
    assert.deepEqual(page.notifications().slice(1).map((call) => call.args.options),
                     [{ title: '42' }, { title: 'From options', body: 'B' }]);
    assert.throws(() => page.eval('new Notification()'), isTypeError);
  },

  async 'request-permission-maps-the-answer'() {
    const table = [
      ['granted', 'granted'], ['denied', 'denied'], ['prompt', 'default'],
      ['prompt-with-rationale', 'default'], ['default', 'default'], ['something else', 'default'],
      [new Error('no notification service'), 'default'],
    ];
    for (const [answer, expected] of table) {
      const page = makePage({ answers: { 'notification:request_permission': answer, 'notification:is_permission_granted': false } });
      page.run();
      let fromCallback;
      const state = await page.eval('Notification').requestPermission((value) => { fromCallback = value; });
      assert.equal(state, expected, `answer ${answer}`);
      assert.equal(fromCallback, expected, `callback for ${answer}`);
      assert.equal(page.eval('Notification.permission'), expected, `state after ${answer}`);
      assert.ok(page.calls.some((call) => call.command === 'notification:request_permission'));
    }
  },

  async 'first-state-comes-from-is-permission-granted'() {
    for (const [answer, expected] of [[true, 'granted'], [false, 'default'], [new Error('no service'), 'default']]) {
      const page = makePage({ answers: { 'notification:is_permission_granted': answer } });
      page.run();
      assert.equal(page.eval('Notification.permission'), 'default');
      await settle();
      assert.equal(page.eval('Notification.permission'), expected, `answer ${answer}`);
    }
  },

  async 'permission-is-read-only'() {
    const page = makePage({ answers: { 'notification:is_permission_granted': false } });
    page.run();
    await settle();
    assert.throws(() => page.eval("'use strict'; Notification.permission = 'granted'"), isTypeError);
    page.eval("Notification.permission = 'granted'");
    assert.throws(() => page.eval("Object.defineProperty(Notification, 'permission', { value: 'granted' })"), isTypeError);
    assert.equal(page.eval('delete Notification.permission'), false);
    assert.equal(page.eval('Notification.permission'), 'default');
  },

  async 'without-the-bridge-nothing-changes'() {
    for (const bridge of [false, {}, { invoke: 'not a function' }]) {
      const page = makePage({ bridge });
      page.run();
      assert.equal(page.window.Notification, page.original);
      // A later run with the bridge may still install.
      assert.equal(page.eval("Symbol.for('quenda.notification') in window"), false);
    }
    await settle();
  },

  async 'running-twice-installs-once'() {
    const page = makePage({ answers: { 'notification:is_permission_granted': true } });
    page.run();
    const first = page.window.Notification;
    page.run();
    await settle();
    assert.notEqual(first, page.original);
    assert.equal(page.window.Notification, first);
    assert.equal(page.calls.filter((call) => call.command === 'notification:is_permission_granted').length, 1);
  },

  async 'show-error-and-close-reach-the-page'() {
    const page = makePage({ answers: { 'notification:notify': 7 } });
    page.run();
    const events = [];
    const shown = page.eval("new Notification('Hi')");
    shown.onshow = () => events.push('onshow');
    shown.addEventListener('show', () => events.push('show'));
    shown.onclose = () => events.push('onclose');
    await settle();
    shown.close();
    await settle();
    await settle();
    assert.deepEqual(events, ['show', 'onshow', 'onclose']);
    assert.deepEqual(page.notifications()[1], { command: 'notification:remove_active', args: { notifications: [{ id: 7 }] } });

    const failing = makePage({ answers: { 'notification:notify': new Error('too many notifications') } });
    failing.run();
    const refused = failing.eval("new Notification('Hi')");
    let errors = 0;
    refused.onerror = () => { errors += 1; };
    refused.close();
    await settle();
    await settle();
    assert.equal(errors, 1);
    assert.equal(failing.notifications().length, 1);  // nothing to close
  },
};

const run = cases[caseName];
if (!run) {
  console.log(`no case named ${caseName}`);
  process.exit(1);
}
try {
  await run();
  await settle();
  if (unhandled.length) throw new Error(`unhandled rejections: ${unhandled.map(String).join(', ')}`);
  console.log('ok');
} catch (error) {
  console.log(error && error.stack ? error.stack : String(error));
  process.exit(1);
}
