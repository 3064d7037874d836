import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';

// The tray service of the program: trays by id live as long as the program, across page loads.
let trays: Map<string, { rid: number; menu: number }>;
let bridge: FakeBridge;
let windows: FakeWindows;
let lines: ConsoleLine[];
let made: { rid: number; kind: string; options: Record<string, unknown> }[];

function installProgram() {
  bridge = installFakeBridge();
  windows = installFakeWindows(bridge);
  windows.add('main', { visible: false, x: 0, y: 0, width: 626, height: 720 });
  windows.showPageIn('main');
  bridge.on('path:resolve_directory', ({ directory, path }) => `/opt/quenda/${String(directory).toLowerCase()}/${path}`);
  bridge.on('menu:new', ({ kind, options }) => {
    const rid = made.length + 100;
    made.push({ rid, kind: String(kind), options: options as Record<string, unknown> });
    return { rid, id: (options as { id?: string }).id ?? String(rid) };
  });
  bridge.on('tray:get_by_id', ({ id }) => trays.get(String(id))?.rid ?? null);
  bridge.on('tray:new', ({ options }) => {
    const { id, menu } = options as { id: string; menu: number };
    trays.set(id, { rid: 1, menu });
    return { rid: 1, id };
  });
  bridge.on('tray:set_menu', ({ menu }) => void (trays.get('main')!.menu = menu as number));
  bridge.on('process:restart', () => null);
}

// A load of the main page: the page's modules start afresh, the program's trays stay.
async function loadMainPage() {
  vi.resetModules();
  made = [];
  const { startTrayMenu } = await import('./trayMenu');
  await startTrayMenu();
}

// The user picks an item of the tray's menu: the pick goes to the page that made the item.
function pick(id: string) {
  const item = made.find((entry) => entry.options.id === id)!;
  bridge.emit(`menu-item-${item.options.handler}`, { id, rid: item.rid });
}

beforeEach(() => {
  trays = new Map();
  installProgram();
  lines = captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  bridge.remove();
  localStorage.clear();
});

describe('tray menu', () => {
  it('puts one tray "main" with the tooltip Quenda and its five items, and Center Show brings main back to the middle with the focus', async () => {
    await loadMainPage();
    const tray = bridge.calls.find((call) => call.command === 'tray:new')!.args.options as Record<string, unknown>;
    const menu = made.at(-1)!;
    expect(tray).toEqual({ id: 'main', tooltip: 'Quenda', menu: menu.rid, icon: '/opt/quenda/resource/icons/icon.ico' });
    expect(menu.options.id).toBe('main');
    expect(made.slice(0, 5).map((entry) => [entry.kind, entry.options.id ?? null, entry.options.text ?? null, entry.options.item ?? null])).toEqual([
      ['MenuItem', 'centerShow', 'Center Show', null],
      ['Predefined', null, 'About', { About: { name: 'Quenda', version: 'Pro Version', icon: '/opt/quenda/resource/icons/icon.ico' } }],
      ['Predefined', null, null, 'Separator'],
      ['MenuItem', 'restart', 'Restart', null],
      ['Predefined', null, 'Exit', 'Quit'],
    ]);
    expect(menu.options.items).toEqual(made.slice(0, 5).map((entry) => entry.rid));

    pick('centerShow');
    await vi.waitFor(() => expect(windows.windows.get('main')).toMatchObject({ visible: true, focused: true, x: 327, y: 90 }));
    pick('restart');
    await vi.waitFor(() => expect(bridge.calls.some((call) => call.command === 'process:restart')).toBe(true));
  });

  it('gives the tray of an earlier page load a fresh menu whose items act on the new page', async () => {
    await loadMainPage();
    const first = made.find((entry) => entry.options.id === 'centerShow')!;
    await loadMainPage();
    expect(bridge.calls.filter((call) => call.command === 'tray:new')).toHaveLength(1);
    const fresh = made.at(-1)!;
    expect(trays.get('main')!.menu).toBe(fresh.rid);
    expect(made.find((entry) => entry.options.id === 'centerShow')!.options.handler).not.toBe(first.options.handler);
    pick('centerShow');
    await vi.waitFor(() => expect(windows.windows.get('main')).toMatchObject({ visible: true, focused: true }));
  });

  it('leaves the program without a tray when building fails, and says so', async () => {
    bridge.on('path:resolve_directory', () => {
      throw 'no resource directory';
    });
    await loadMainPage();
    expect(trays.size).toBe(0);
    expect(lines).toContainEqual({ level: 'log', values: ['【Quenda-error】', '【useTray】init error', 'no resource directory'] });
  });
});
