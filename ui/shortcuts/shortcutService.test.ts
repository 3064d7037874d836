import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { captureConsole } from '../testing/consoleLines';
import { fakeGlobalShortcuts, type FakeGlobalShortcuts } from '../testing/fakeGlobalShortcuts';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import type { ShortcutService as ShortcutServiceType } from './shortcutService';
import { isHiddenByUser } from '../windows/userHiddenWindows';

type ShortcutService = ShortcutServiceType;
// Each test is a fresh page: its own store handle and its own registrations.
let ShortcutService: typeof ShortcutServiceType;
let applyDelay: number;

let platform: FakePlatform;
let shortcuts: FakeGlobalShortcuts;
let windows: FakeWindows;
let store: Map<string, unknown>;

beforeEach(async () => {
  vi.resetModules();
  ({ ShortcutService, applyDelay } = await import('./shortcutService'));
  store = new Map();
  platform = installFakePlatform(new Map([['.quenda.bin', store]]));
  // The program's developer-tools shortcut is held from the start.
  shortcuts = fakeGlobalShortcuts(platform.bridge, { 'Control+Shift+I': 'native' });
  windows = installFakeWindows(platform.bridge);
  windows.add('main');
  windows.add('qd-search-google');
  windows.add('qd-tool-notes');
  captureConsole();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  platform.bridge.remove();
  localStorage.clear();
});

// Lets the page's promises run (the plug-in answers asynchronously).
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

async function started(stored: Record<string, unknown> = {}): Promise<ShortcutService> {
  for (const [key, value] of Object.entries(stored)) store.set(key, value);
  const service = new ShortcutService();
  await service.start();
  return service;
}

function registered(): string[] {
  return platform.bridge.calls.filter((call) => call.command === 'global-shortcut:register').map((call) => String(call.args.shortcuts));
}

describe('shortcut service: registration', () => {
  it('writes the defaults on a first start and registers all four in slot order, removing Control+Shift+I', async () => {
    await started();
    expect(Object.fromEntries(store)).toEqual({
      bossKey: 'Alt+F',
      toggleMainWindowKey: 'Alt+H',
      toggleWebappsKey: 'Alt+W',
      onlyHiddenAllWindowKey: 'Alt+D',
    });
    expect(platform.saved.get('.quenda.bin')).toEqual(Object.fromEntries(store));
    expect(registered()).toEqual(['Alt+F', 'Alt+H', 'Alt+D', 'Alt+W']);
    expect(Array.from(shortcuts.held.keys())).toEqual(['Alt+F', 'Alt+H', 'Alt+D', 'Alt+W']);
  });

  it('registers each slot on its own: a refused text leaves only its own slot unregistered', async () => {
    // The boss key holds a text the plug-in cannot read; the main toggle one held by another program.
    shortcuts.held.clear();
    platform.bridge.on('global-shortcut:unregister_all', () => {
      shortcuts.held.clear();
      shortcuts.held.set('Alt+H', 'another program');
      return null;
    });
    await started({ bossKey: '⇪+F', toggleMainWindowKey: 'Alt+H' });
    expect(registered()).toEqual(['CapsLock+F', 'Alt+H', 'Alt+D', 'Alt+W']);
    expect(Array.from(shortcuts.held.keys()).sort()).toEqual(['Alt+D', 'Alt+H', 'Alt+W']);
    expect(shortcuts.held.get('Alt+D')).not.toBe('another program');
  });

  it('keeps a cleared slot cleared across restarts', async () => {
    const service = await started();
    vi.useFakeTimers();
    expect(await service.setKey('bossKey', '')).toBe(true);
    await vi.advanceTimersByTimeAsync(applyDelay);
    expect(store.get('bossKey')).toBe('');
    expect(Array.from(shortcuts.held.keys())).toEqual(['Alt+H', 'Alt+D', 'Alt+W']);
    vi.useRealTimers();

    platform.bridge.calls.length = 0;
    await started();
    expect(store.get('bossKey')).toBe('');
    expect(registered()).toEqual(['Alt+H', 'Alt+D', 'Alt+W']);
  });

  it('stores every key-down of a recording at once and applies only the last one, 250 ms later', async () => {
    const service = await started();
    platform.bridge.calls.length = 0;
    vi.useFakeTimers();
    await service.setKey('bossKey', '⌥');
    await vi.advanceTimersByTimeAsync(100);
    await service.setKey('bossKey', '⌥+F');
    expect(store.get('bossKey')).toBe('⌥+F');
    await vi.advanceTimersByTimeAsync(applyDelay - 1);
    expect(platform.commands()).not.toContain('global-shortcut:is_registered');
    await vi.advanceTimersByTimeAsync(1);
    expect(platform.commands().filter((c) => c === 'global-shortcut:is_registered')).toHaveLength(1);
    expect(registered()).toEqual(['Option+F', 'Alt+H', 'Alt+D', 'Alt+W']);
    expect(service.lastApplied.bossKey).toBe('Option+F');
  });

  it('does not register again for a text that is held already or equal to the last one applied', async () => {
    const service = await started();
    vi.useFakeTimers();
    platform.bridge.calls.length = 0;
    // Alt+F is registered (by this slot).
    await service.setKey('bossKey', 'Alt+F');
    await vi.advanceTimersByTimeAsync(applyDelay);
    expect(registered()).toEqual([]);
    // A question that fails counts as held.
    platform.failWith('global-shortcut:is_registered', 'no answer');
    await service.setKey('bossKey', 'Alt+G');
    await vi.advanceTimersByTimeAsync(applyDelay);
    expect(registered()).toEqual([]);
    expect(store.get('bossKey')).toBe('Alt+G');
  });
});

describe('shortcut service: the same text again', () => {
  it('recording again the text this slot applied last leaves every shortcut as it is, even one the plug-in refused', async () => {
    const service = await started();
    vi.useFakeTimers();
    // CapsLock+F is no shortcut the plug-in takes: the slot stays unregistered, the others hold.
    await service.setKey('bossKey', '⇪+F');
    await vi.advanceTimersByTimeAsync(applyDelay);
    expect(service.lastApplied.bossKey).toBe('CapsLock+F');
    expect(Array.from(shortcuts.held.keys())).toEqual(['Alt+H', 'Alt+D', 'Alt+W']);

    platform.bridge.calls.length = 0;
    await service.setKey('bossKey', '⇪+F');
    await vi.advanceTimersByTimeAsync(applyDelay);
    // Asked, found not held, and still nothing pulled down and put up again.
    expect(platform.commands()).toContain('global-shortcut:is_registered');
    expect(platform.commands()).not.toContain('global-shortcut:unregister_all');
    expect(registered()).toEqual([]);
    expect(Array.from(shortcuts.held.keys())).toEqual(['Alt+H', 'Alt+D', 'Alt+W']);
    expect(store.get('bossKey')).toBe('⇪+F');
  });
});

describe('shortcut service: a text another slot uses', () => {
  it('is refused, told, and the slot keeps the text it had', async () => {
    const refused: string[] = [];
    const texts: string[] = [];
    await started();
    const service = new ShortcutService({
      onRefused: (key, takenBy) => refused.push(`${key} ${takenBy}`),
      onText: (key, text) => texts.push(`${key}=${text}`),
    });
    for (const key of ['bossKey', 'toggleMainWindowKey', 'onlyHiddenAllWindowKey', 'toggleWebappsKey'] as const) await service.getKey(key);
    platform.bridge.calls.length = 0;
    vi.useFakeTimers();
    // Recording Alt and then F for the main toggle: Alt+F is the boss key's.
    expect(await service.setKey('toggleMainWindowKey', '⌥')).toBe(true);
    expect(await service.setKey('toggleMainWindowKey', '⌥+F')).toBe(false);
    await vi.advanceTimersByTimeAsync(applyDelay * 2);
    expect(refused).toEqual(['toggleMainWindowKey bossKey']);
    expect(store.get('toggleMainWindowKey')).toBe('Alt+H');
    expect(service.current.toggleMainWindowKey).toBe('Alt+H');
    expect(texts.at(-1)).toBe('toggleMainWindowKey=Alt+H');
    // Nothing was registered anew, so every shortcut still answers.
    expect(registered()).toEqual([]);
    expect(Array.from(shortcuts.held.keys())).toEqual(['Alt+F', 'Alt+H', 'Alt+D', 'Alt+W']);
  });

  it('does not hold against a cleared slot or the slot itself', async () => {
    const service = await started({ toggleWebappsKey: '' });
    vi.useFakeTimers();
    expect(await service.setKey('bossKey', 'Alt+F')).toBe(true);
    expect(await service.setKey('onlyHiddenAllWindowKey', '')).toBe(true);
    expect(await service.setKey('bossKey', 'Alt+Q')).toBe(true);
    await vi.advanceTimersByTimeAsync(applyDelay);
    expect(shortcuts.held.has('Alt+Q')).toBe(true);
  });
});

describe('shortcut service: what the shortcuts do', () => {
  const visible = () => Object.fromEntries(Array.from(windows.windows).map(([label, w]) => [label, w.visible]));

  it('boss key hides every window and the next press shows them all, focusing none', async () => {
    await started();
    shortcuts.pressAndRelease('Alt+F');
    await settle();
    expect(visible()).toEqual({ main: false, 'qd-search-google': false, 'qd-tool-notes': false });
    expect(isHiddenByUser('qd-search-google')).toBe(true);
    shortcuts.pressAndRelease('Alt+F');
    await settle();
    expect(visible()).toEqual({ main: true, 'qd-search-google': true, 'qd-tool-notes': true });
    expect(isHiddenByUser('qd-search-google')).toBe(false);
    expect(Array.from(windows.windows.values()).some((w) => w.focused)).toBe(false);
  });

  it('the main toggle hides a visible main window and shows and focuses a hidden one', async () => {
    await started();
    shortcuts.pressAndRelease('Alt+H');
    await settle();
    expect(windows.windows.get('main')).toMatchObject({ visible: false });
    expect(windows.windows.get('qd-search-google')).toMatchObject({ visible: true });
    expect(isHiddenByUser('main')).toBe(true);
    shortcuts.pressAndRelease('Alt+H');
    await settle();
    expect(windows.windows.get('main')).toMatchObject({ visible: true, focused: true });
    expect(isHiddenByUser('main')).toBe(false);
  });

  it('the webapp toggle acts on every window but main; the hide-all key keeps no flag', async () => {
    await started();
    shortcuts.pressAndRelease('Alt+W');
    await settle();
    expect(visible()).toEqual({ main: true, 'qd-search-google': false, 'qd-tool-notes': false });
    shortcuts.pressAndRelease('Alt+W');
    await settle();
    expect(visible()).toEqual({ main: true, 'qd-search-google': true, 'qd-tool-notes': true });

    // After the hide-all key the boss key hides again, and only its next press shows.
    shortcuts.pressAndRelease('Alt+D');
    await settle();
    expect(Object.values(visible())).toEqual([false, false, false]);
    shortcuts.pressAndRelease('Alt+F');
    await settle();
    expect(Object.values(visible())).toEqual([false, false, false]);
    shortcuts.pressAndRelease('Alt+F');
    await settle();
    expect(Object.values(visible())).toEqual([true, true, true]);
  });

  it('a window that closed meanwhile does not keep the others from hiding', async () => {
    await started();
    platform.bridge.on('window:get_all_windows', () => ['main', 'gone', 'qd-tool-notes']);
    shortcuts.pressAndRelease('Alt+F');
    await settle();
    expect(windows.windows.get('main')?.visible).toBe(false);
    expect(windows.windows.get('qd-tool-notes')?.visible).toBe(false);
  });
});
