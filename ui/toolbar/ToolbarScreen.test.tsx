import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppsRecord, Webapp } from '../data/types';
import { writeSlideState } from '../edgeHiding/slideState';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import { opacityScript, opaqueStyleScript } from './pageScripts';
import { ToolbarScreen } from './ToolbarScreen';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const windowLabel = 'qd-tool-notes';
const content = `${windowLabel}_main`;
const notes: Webapp = { label: 'notes', title: 'Notes', url: 'https://notes.example/', opacity: 1 };

let platform: FakePlatform;
let native: FakeWindows;
let lines: ConsoleLine[];
let container: HTMLDivElement;
let root: Root | undefined;

// One platform for the file, as the page's store handle is opened once and kept; each test starts
// it afresh: no store file, no calls, one webapp window.
beforeAll(() => {
  platform = installFakePlatform();
  platform.bridge.on('clipboard:write_text', () => null);
});
afterAll(() => platform.bridge.remove());

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  platform.files.clear();
  platform.bridge.calls.length = 0;
  native = installFakeWindows(platform.bridge);
  native.add(windowLabel);
  native.contents.set(content, { url: 'https://notes.example/today', scripts: [] });
  native.showPageIn(windowLabel);
  lines = captureConsole();
  container = document.createElement('div');
  document.body.append(container);
});
afterEach(() => {
  if (root) act(() => root!.unmount());
  root = undefined;
  container.remove();
  vi.restoreAllMocks();
  document.documentElement.removeAttribute('style');
});

// The board in the store file and its mirror in local storage, as the main page leaves them.
function storeBoard(webapp: Webapp | null) {
  const record: AppsRecord = { groups: [{ id: 'tool', name: 'tool', icon: 'tool', webapps: webapp ? [webapp] : [] }], runFirst: true };
  platform.files.set('.quenda.bin', new Map([['apps', record]]));
  if (webapp) localStorage.setItem(windowLabel, JSON.stringify(webapp));
}
const storedNotes = () => (platform.files.get('.quenda.bin')!.get('apps') as AppsRecord).groups[0].webapps[0];

async function start() {
  root = createRoot(container);
  await act(async () => root!.render(<ToolbarScreen />));
}
const button = (label: string) => container.querySelector<HTMLButtonElement>(`button[aria-label="${label}"]`);
async function press(label: string) {
  const target = button(label);
  if (!target) throw new Error(`no button "${label}" in ${container.innerHTML}`);
  await act(async () => target.click());
}
// The last opacity the site's page was given (the page injector's page scripts come in between).
const lastStyleScript = () =>
  native.contents.get(content)!.scripts.filter((code) => code.includes('function setHtmlStyle')).at(-1);
const commandArgs = (command: string) => platform.bridge.calls.filter((call) => call.command === command).map((call) => call.args);
const sleep = (ms: number) => act(() => new Promise<void>((done) => setTimeout(done, ms)));

describe('toolbar page', () => {
  it('applies the stored opacity to the site and to itself, and puts a pinned window on top at the start', async () => {
    storeBoard({ ...notes, opacity: 0.5, isTop: true });
    await start();
    await vi.waitFor(() => expect(native.windows.get(windowLabel)!.onTop).toBe(true));
    expect(native.contents.get(content)!.scripts[0]).toBe(opacityScript(0.5));
    expect(document.documentElement.style.opacity).toBe('0.5');
    expect(button('unpin')).not.toBeNull();
    expect(lines.some((line) => line.values[1] === 'windowLabel' && line.values[2] === windowLabel)).toBe(true);
    // The record rewritten at full opacity: the opaque style and a solid toolbar.
    await act(async () => {
      localStorage.setItem(windowLabel, JSON.stringify({ ...notes, opacity: 1, isTop: true }));
      window.dispatchEvent(new StorageEvent('storage', { key: windowLabel }));
    });
    await vi.waitFor(() => expect(lastStyleScript()).toBe(opaqueStyleScript));
    expect(document.documentElement.style.opacity).toBe('1');
  });

  it('unpins a pinned window and stores it; a window without a record flips without storing', async () => {
    storeBoard({ ...notes, isTop: true });
    await start();
    await press('unpin');
    await vi.waitFor(() => expect(storedNotes().isTop).toBe(false));
    expect(native.windows.get(windowLabel)!.onTop).toBe(false);
    expect(button('pin')).not.toBeNull();
    act(() => root!.unmount());

    platform.bridge.calls.length = 0;
    storeBoard(null);
    localStorage.removeItem(windowLabel);
    await start();
    await press('pin');
    expect(native.windows.get(windowLabel)!.onTop).toBe(true);
    await press('unpin');
    expect(native.windows.get(windowLabel)!.onTop).toBe(false);
    expect(platform.commands()).not.toContain('store:set');
  });

  it('navigates, reloads and copies the address of the site below', async () => {
    storeBoard(notes);
    await start();
    await vi.waitFor(() => expect(button('back')).not.toBeNull());
    await press('back');
    await press('forward');
    await press('reload');
    await vi.waitFor(() =>
      expect(native.takeScripts(content).filter((code) => code.length < 30)).toEqual(['history.back()', 'history.forward()', 'location.reload()']),
    );
    await press('copy link');
    await vi.waitFor(() => expect(commandArgs('clipboard:write_text')).toEqual([{ text: 'https://notes.example/today' }]));
  });

  it('loads the typed address, putting "https://" before one without its scheme in any case', async () => {
    storeBoard(notes);
    await start();
    await vi.waitFor(() => expect(button('address')).not.toBeNull());
    await press('address');
    const field = () => container.querySelector<HTMLInputElement>('.toolbar-address input')!;
    await vi.waitFor(() => expect(field().value).toBe('https://notes.example/today'));
    for (const typed of ['HTTPS://Notes.example/a', 'notes.example/b']) {
      await act(async () => {
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
        setValue.call(field(), typed);
        field().dispatchEvent(new Event('input', { bubbles: true }));
      });
      for (const type of ['keydown', 'keyup']) {
        await act(async () => void field().dispatchEvent(new KeyboardEvent(type, { key: 'Enter', keyCode: 13, bubbles: true })));
      }
    }
    await vi.waitFor(() =>
      expect(commandArgs('nav_to')).toEqual([
        { label: content, url: 'HTTPS://Notes.example/a' },
        { label: content, url: 'https://notes.example/b' },
      ]),
    );
    // Closing the panel loads the current address again.
    native.contents.get(content)!.url = 'https://notes.example/b';
    await press('close panel');
    expect(button('address')).not.toBeNull();
  });

  it('stores the opacity when its panel closes, also when the slider did not move', async () => {
    storeBoard({ ...notes, opacity: 0.8 });
    await start();
    await press('opacity');
    const handle = container.querySelector<HTMLElement>('.toolbar-slider input')!;
    await act(async () => void handle.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', keyCode: 37, bubbles: true })));
    await vi.waitFor(() => expect(lastStyleScript()).toBe(opacityScript(0.79)));
    await press('close panel');
    await vi.waitFor(() => expect(storedNotes().opacity).toBe(0.79));
    await press('opacity');
    await press('close panel');
    await vi.waitFor(() => expect(lines.filter((line) => line.values[1] === '【APP】更新 opacity' && line.values[2] === 'tool')).toHaveLength(2));
  });

  it('stores where the user leaves the window, in logical pixels, onto the record as it stands', async () => {
    storeBoard(notes);
    native.windows.get(windowLabel)!.scaleFactor = 1.5;
    await start();
    // Changed by another page after the toolbar started.
    storedNotes().opacity = 0.3;
    platform.bridge.emit('window://moved', { x: 10, y: 10 }, windowLabel);
    platform.bridge.emit('window://moved', { x: 301, y: 150 }, windowLabel);
    await vi.waitFor(() => expect(storedNotes()).toMatchObject({ x: 201, y: 100, opacity: 0.3 }));
    expect(commandArgs('store:set')).toHaveLength(1);
  });

  it.each([
    [
      'while the edge hider has the window slid out',
      () => writeSlideState(windowLabel, { isLeft: true, sliding: true }),
      () => undefined,
    ],
    ['in full screen', () => void (native.windows.get(windowLabel)!.fullscreen = true), () => undefined],
  ])('stores no position %s', async (_case, before, after) => {
    storeBoard(notes);
    await start();
    before();
    platform.bridge.emit('window://moved', { x: -380, y: 40 }, windowLabel);
    after();
    await sleep(250);
    expect(storedNotes().x).toBeUndefined();
  });

  it.each([
    ['that parses follows the page script on every poll', 'window.mine = "a$&b";', 1],
    ['that does not parse is never sent, and the page script still is', 'window.broken = ((;', 0],
    ['that returns at its top level is never sent either', 'if (!document.body) return;\nwindow.ran = 1;', 0],
  ])('a user script %s', async (_case, jsScript, userSends) => {
    storeBoard({ ...notes, jsScript });
    await start();
    await sleep(600);
    const sent = native.contents.get(content)!.scripts;
    const pageSends = sent.filter((code) => code.includes('function interceptClickEvent')).length;
    expect(pageSends).toBeGreaterThanOrEqual(2);
    expect(sent.filter((code) => code.includes(jsScript))).toHaveLength(pageSends * userSends);
    expect(lines.filter((line) => line.level === 'error' && line.values[0] === '【初始化拦截事件】异常')).toHaveLength(1 - userSends);
  });

  it('shows the title until the window answers, and the navigation at once in a search window', async () => {
    storeBoard(notes);
    // The toolbar and the edge hider's focus watcher both ask; one answer goes to every asker.
    const askers: ((focused: boolean) => void)[] = [];
    const answer = (focused: boolean) => askers.splice(0).forEach((done) => done(focused));
    platform.bridge.on('window:is_focused', () => new Promise<boolean>((done) => askers.push(done)));
    await start();
    expect(container.querySelector('h6')?.textContent).toBe('Notes');
    expect(button('back')).toBeNull();
    await act(async () => answer(false));
    expect(container.querySelector('h6')).toBeNull();
    expect(button('back')).not.toBeNull();
    act(() => root!.unmount());

    native.add('qd-search-bing');
    native.showPageIn('qd-search-bing');
    await start();
    expect(button('back')).not.toBeNull();
  });
});
