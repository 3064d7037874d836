import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';

// The module listens once per page: each test loads it afresh, as a page load does.
let CheckMenuItem: typeof import('./menu').CheckMenuItem;
let Menu: typeof import('./menu').Menu;
let MenuItem: typeof import('./menu').MenuItem;
let PredefinedMenuItem: typeof import('./menu').PredefinedMenuItem;
let Submenu: typeof import('./menu').Submenu;

// A menu service in miniature: numbered items with their ids, and menus' item lists.
function fakeMenuService(fake: FakeBridge) {
  let nextRid = 1;
  const kinds = new Map<number, { id: string; kind: string }>();
  const lists = new Map<number, number[]>();
  const describe = (rid: number) => ({ rid, ...kinds.get(rid)! });
  fake.on('menu:new', ({ kind, options }) => {
    const rid = nextRid++;
    const opts = (options ?? {}) as Record<string, unknown>;
    kinds.set(rid, { id: (opts.id as string) ?? String(rid), kind: kind as string });
    if (kind === 'Menu' || kind === 'Submenu') lists.set(rid, [...((opts.items as number[]) ?? [])]);
    return { rid, id: kinds.get(rid)!.id };
  });
  fake.on('menu:append', ({ rid, items }) => void lists.get(rid as number)!.push(...(items as number[])));
  fake.on('menu:items', ({ rid }) => lists.get(rid as number)!.map(describe));
  fake.on('menu:get', ({ rid, id }) => lists.get(rid as number)!.map(describe).find((item) => item.id === id) ?? null);
  fake.on('menu:popup', () => null);
  fake.on('menu:set_text', () => null);
}

// The channel this page's items were made with.
function channelOf(fake: FakeBridge): string {
  const made = fake.calls.find((call) => call.command === 'menu:new' && (call.args.options as Record<string, unknown>).handler);
  return (made!.args.options as Record<string, string>).handler;
}

let fake: FakeBridge;
beforeEach(async () => {
  fake = installFakeBridge();
  fakeMenuService(fake);
  vi.resetModules();
  ({ CheckMenuItem, Menu, MenuItem, PredefinedMenuItem, Submenu } = await import('./menu'));
});
afterEach(() => fake.remove());

describe('menus', () => {
  it('builds the tray menu of the home screen in the wire format', async () => {
    const menu = await Menu.new({
      id: 'main',
      items: [
        { id: 'centerShow', text: 'Center Show', action: () => {} },
        await PredefinedMenuItem.new({ text: 'About', item: { About: { name: 'Quenda', version: 'Pro Version', icon: '/r/icons/icon.ico' } } }),
        await PredefinedMenuItem.new({ item: 'Separator' }),
        await MenuItem.new({ id: 'restart', text: 'Restart', action: () => {} }),
        await PredefinedMenuItem.new({ text: 'Exit', item: 'Quit' }),
      ],
    });
    const made = fake.calls.filter((call) => call.command === 'menu:new').map((call) => call.args);
    const channel = channelOf(fake);
    expect(channel).toMatch(/^[A-Za-z0-9_-]+$/);
    expect(made).toEqual([
      { kind: 'Predefined', options: { text: 'About', item: { About: { name: 'Quenda', version: 'Pro Version', icon: '/r/icons/icon.ico' } } } },
      { kind: 'Predefined', options: { item: 'Separator' } },
      { kind: 'MenuItem', options: { id: 'restart', text: 'Restart', handler: channel } },
      { kind: 'Predefined', options: { text: 'Exit', item: 'Quit' } },
      { kind: 'MenuItem', options: { id: 'centerShow', text: 'Center Show', handler: channel } },
      { kind: 'Menu', options: { id: 'main', items: [5, 1, 2, 3, 4] } },
    ]);
    expect((await menu.items()).map((item) => item.id)).toEqual(['centerShow', '1', '2', 'restart', '4']);
  });

  it('listens again after a failed attempt', async () => {
    const bridge = window.__QUENDA__!;
    let failures = 1;
    window.__QUENDA__ = { ...bridge, listen: (...args) => (failures-- > 0 ? Promise.reject('not ready') : bridge.listen(...args)) };
    await expect(MenuItem.new({ text: 'A', action: () => {} })).rejects.toBe('not ready');
    const action = vi.fn();
    const item = await MenuItem.new({ id: 'b', text: 'B', action });
    fake.emit(`menu-item-${channelOf(fake)}`, { id: 'b', rid: item.rid });
    expect(action).toHaveBeenCalledOnce();
  });

  it('runs the action of the picked item only', async () => {
    const centre = vi.fn();
    const restart = vi.fn();
    const a = await MenuItem.new({ id: 'centerShow', text: 'Center Show', action: centre });
    const b = await MenuItem.new({ id: 'restart', text: 'Restart', action: restart });
    await Menu.new({ items: [a, b] });
    const event = `menu-item-${channelOf(fake)}`;
    fake.emit(event, { id: 'centerShow', rid: a.rid });
    expect(centre).toHaveBeenCalledWith('centerShow');
    expect(restart).not.toHaveBeenCalled();
    // A pick of an item this page did not make, or a payload of another shape, runs nothing.
    fake.emit(event, { id: 'other', rid: 99 });
    fake.emit(event, 'centerShow');
    expect(centre).toHaveBeenCalledTimes(1);
    fake.emit(event, { id: 'restart', rid: b.rid });
    expect(restart).toHaveBeenCalledTimes(1);
  });

  it('makes items of the kinds their options name', async () => {
    const sub = await Submenu.new({ text: 'More', items: [{ text: 'Pin', checked: true }, { item: 'Separator' }] });
    await Menu.new({ items: [sub] });
    const kinds = fake.calls.filter((call) => call.command === 'menu:new').map((call) => call.args.kind);
    expect(kinds).toEqual(['Check', 'Predefined', 'Submenu', 'Menu']);
    const found = await sub.get('1');
    expect(found).toBeInstanceOf(CheckMenuItem);
  });

  it('pops up at a point of a window, or of its own window at the pointer', async () => {
    const menu = await Menu.new({ items: [{ text: 'Open' }] });
    await menu.popup();
    await menu.popup({ x: 10, y: 20 }, 'main');
    expect(fake.calls.filter((call) => call.command === 'menu:popup').map((call) => call.args)).toEqual([
      { rid: menu.rid },
      { rid: menu.rid, at: { x: 10, y: 20 }, window: 'main' },
    ]);
  });
});
