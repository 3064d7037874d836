import { message } from 'antd';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Webapp } from '../data/types';
import { isHiddenByUser, markHiddenByUser } from '../windows/userHiddenWindows';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import { closedOrigin, reply, startTestServer, type TestServer } from '../testing/httpServer';
import { openWebappWindow } from './openWebappWindow';
import { askOsType, forgetOsType } from '../windows/osType';
import { isUrlReachable } from './reachability';

let server: TestServer;
let platform: FakePlatform;
let native: FakeWindows;
let lines: ConsoleLine[];

beforeAll(async () => {
  server = await startTestServer();
  server.route('/site', reply(200, '<title>Site</title>', 'text/html'));
  server.route('/missing', reply(404, 'gone', 'text/plain'));
});
afterAll(() => server.close());

beforeEach(() => {
  localStorage.clear();
  forgetOsType();
  server.received.length = 0;
  platform = installFakePlatform();
  native = installFakeWindows(platform.bridge);
  lines = captureConsole();
});
afterEach(async () => {
  vi.restoreAllMocks();
  platform.bridge.remove();
  message.destroy();
  // The toasts unmount in a task of React's scheduler; let it run while the page still exists,
  // or it fires after the last test has torn the page down.
  await sleep(20);
});

const site = (fields: Partial<Webapp> = {}): Webapp => ({
  label: 'news',
  title: 'News',
  url: `${server.origin}/site`,
  size: 'iPhoneSE',
  uaType: 'iOSSafari',
  ...fields,
});
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));
// The widget kit's toast, as it shows on the page (it renders a moment after the call).
const toastText = () => document.body.querySelector('.ant-message-notice')?.textContent ?? '';
const toastShows = (text: string) => vi.waitFor(() => expect(toastText()).toBe(text));
const noToastAfter = async () => {
  await sleep(100);
  expect(toastText()).toBe('');
};
const consoleErrors = (tag: string) => lines.filter((line) => line.level === 'error' && line.values[0] === tag);
const nativeCalls = () => platform.commands().filter((command) => !command.startsWith('http:'));

describe('opening a webapp window', () => {
  it('asks the site, then opens the window at its preset size and sets the size again 250 ms later', async () => {
    await askOsType();
    const centred: string[] = [];
    await openWebappWindow({ group: 'featured', w: site({ opacity: 0.8 }), runCb: (window) => void centred.push(window.label) });
    expect(server.received.map((request) => [request.method, request.path])).toEqual([['GET', '/site']]);
    expect(native.opened).toHaveLength(1);
    expect(native.opened[0]).toMatchObject({
      group: 'featured',
      enableAccountMulti: true,
      webview: { label: 'news', width: 375, height: 667, opacity: 80, useragent: expect.stringContaining('iPhone OS 15_0') },
    });
    const logged = lines.find((line) => line.values[1] === '【打开窗口】');
    expect(logged).toMatchObject({ level: 'info', values: ['【Quenda-info】', '【打开窗口】', native.opened[0]] });
    // The launcher is done before the second sizing.
    expect(centred).toEqual([]);
    await vi.waitFor(() => expect(centred).toEqual(['qd-featured-news']));
    const sizing = platform.bridge.calls.filter((call) => call.command === 'window:set_size');
    expect(sizing.map((call) => call.args)).toEqual([
      { label: 'qd-featured-news', value: { type: 'Logical', width: 375, height: 667 } },
    ]);
  });

  it('without an answer of the OS type yet, sets no size again and runs no callback', async () => {
    const runCb = vi.fn();
    await openWebappWindow({ group: 'g', w: site(), runCb });
    await sleep(400);
    expect(runCb).not.toHaveBeenCalled();
    expect(platform.commands()).not.toContain('window:set_size');
  });

  it('takes the multi-account switch as stored at the moment of opening', async () => {
    localStorage.setItem('accountMulti', 'false');
    await openWebappWindow({ group: 'g', w: site() });
    expect(native.opened[0].enableAccountMulti).toBe(false);
  });

  it('brings an open window forward without asking the site, also when the site is down', async () => {
    // Hidden by the webapp toggle.
    native.add('qd-search-news', { visible: false });
    markHiddenByUser(['qd-search-news']);
    const existCb = vi.fn(async () => undefined);
    await openWebappWindow({ group: 'search', w: site({ url: `${await closedOrigin()}/q=1` }), existCb });
    expect(nativeCalls()).toEqual(['window:get_all_windows', 'window:show', 'window:set_focus']);
    expect(existCb).toHaveBeenCalledWith('qd-search-news');
    expect(native.windows.get('qd-search-news')).toMatchObject({ visible: true, focused: true });
    expect(isHiddenByUser('qd-search-news')).toBe(false);
    expect(platform.commands()).not.toContain('http:fetch');
    await noToastAfter();
  });

  it('opens one window for two opens made at once, and brings it forward for the second', async () => {
    const existCb = vi.fn();
    await Promise.all([
      openWebappWindow({ group: 'g', w: site(), existCb }),
      openWebappWindow({ group: 'g', w: site(), existCb }),
    ]);
    expect(native.opened).toHaveLength(1);
    expect(existCb).toHaveBeenCalledTimes(1);
    await noToastAfter();
  });

  it('shows the "check URL" toast and opens nothing when the site does not answer', async () => {
    await openWebappWindow({ group: 'g', w: site({ url: `${await closedOrigin()}/` }) });
    expect(native.opened).toEqual([]);
    await toastShows('Check URL or network');
    expect(consoleErrors('【检查URL】')).toHaveLength(1);
  });

  // Only http and https links reach a web view, and only a link whose host is localhost skips
  // the check; the word elsewhere in a link counts for nothing.
  it.each<[string, (origin: string) => string, 'opens' | 'refused', string[]]>([
    ['a site answering 404', (origin) => `${origin}/missing`, 'opens', ['/missing']],
    ['a localhost link', () => 'http://localhost:1/?q=1', 'opens', []],
    ['a link that names localhost in its fragment', (origin) => `${origin}/site#localhost`, 'opens', ['/site']],
    ['a file link that names localhost', () => 'file:///etc/passwd#localhost', 'refused', []],
    ['a script link', () => 'javascript:alert(1)//localhost', 'refused', []],
    ['an ftp link on localhost', () => 'ftp://localhost/', 'refused', []],
    ['a port above 65535', () => 'http://localhost:70000/', 'refused', []],
    ['a bare word', () => 'localhost', 'refused', []],
  ])('checks %s before anything opens', async (_case, link, outcome, asked) => {
    await openWebappWindow({ group: 'g', w: site({ url: link(server.origin) }) });
    expect(server.received.map((request) => request.path)).toEqual(asked);
    if (outcome === 'opens') {
      expect(native.opened.map((args) => (args.webview as Webapp).url)).toEqual([link(server.origin)]);
      await noToastAfter();
    } else {
      expect(nativeCalls().filter((command) => command !== 'window:get_all_windows')).toEqual([]);
      expect(platform.commands()).not.toContain('http:fetch');
      await toastShows('Check URL or network');
      expect(consoleErrors('【检查URL】')).toHaveLength(1);
    }
  });

  it('drops a stored position that no screen shows and centres the window instead', async () => {
    await openWebappWindow({ group: 'g', w: site({ x: -900, y: 300 }) });
    expect(native.opened[0].webview).toMatchObject({ x: 0, y: 0 });
    expect(native.windows.get('qd-g-news')!.centred).toBe(true);
    await openWebappWindow({ group: 'g', w: site({ label: 'kept', x: 200, y: 150 }) });
    expect(native.opened[1].webview).toMatchObject({ x: 200, y: 150 });
    expect(native.windows.get('qd-g-kept')!.centred).toBe(false);
  });

  it.each<[string, Partial<Webapp>, (fake: FakePlatform) => void]>([
    ['the host refuses the window', {}, (fake) => fake.failWith('init_remote_webview', 'invalid args `webview` for command `init_remote_webview`')],
    ['the size names no preset', { size: 'Gone' }, () => undefined],
  ])('tells the user when the open fails after the check: %s', async (_case, fields, breakIt) => {
    breakIt(platform);
    await openWebappWindow({ group: 'g', w: site(fields) });
    expect(native.windows.has('qd-g-news')).toBe(false);
    await toastShows('Window not open');
    expect(consoleErrors('【打开窗口】')).toHaveLength(1);
  });

  it('refuses a record without a label on the console only', async () => {
    await openWebappWindow({ group: 'g', w: site({ label: '' }) });
    expect(platform.commands()).toEqual([]);
    expect(consoleErrors('Webview ID is required')).toHaveLength(1);
    await noToastAfter();
  });
});

describe('reachability check', () => {
  it('gives up on a site that takes the connection and never answers', async () => {
    server.route('/held', () => undefined);
    const started = Date.now();
    expect(await isUrlReachable(`${server.origin}/held`, 300)).toBe(false);
    expect(Date.now() - started).toBeLessThan(3000);
    expect(platform.commands()).toContain('http:fetch_cancel');
  });
});
