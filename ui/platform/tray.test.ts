import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { Image } from './image';
import { Menu } from './menu';
import { TrayIcon } from './tray';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
  const trays = new Map<string, number>();
  let nextRid = 10;
  fake.on('tray:new', ({ options }) => {
    const id = ((options as Record<string, unknown>).id as string) ?? `tray-${nextRid}`;
    if (trays.has(id)) throw `a tray with the id "${id}" exists already`;
    trays.set(id, nextRid);
    return { rid: nextRid++, id };
  });
  fake.on('tray:get_by_id', ({ id }) => trays.get(id as string) ?? null);
  for (const operation of ['set_icon', 'set_menu', 'set_tooltip', 'set_title', 'set_visible', 'set_icon_as_template',
    'set_show_menu_on_left_click', 'set_temp_dir_path']) {
    fake.on(`tray:${operation}`, () => null);
  }
  fake.on('menu:new', () => ({ rid: 3, id: 'main' }));
  fake.on('image:from_path', () => 7);
});
afterEach(() => fake.remove());

describe('tray icons', () => {
  it('is made once: a second page finds it by id', async () => {
    expect(await TrayIcon.getById('main')).toBeNull();
    const menu = await Menu.new({ id: 'main' });
    const tray = await TrayIcon.new({ id: 'main', tooltip: 'Quenda', menu, icon: '/r/icons/icon.ico' });
    expect(fake.calls.find((call) => call.command === 'tray:new')!.args).toEqual({
      options: { id: 'main', tooltip: 'Quenda', menu: 3, icon: '/r/icons/icon.ico' },
    });
    const found = await TrayIcon.getById('main');
    expect(found).toEqual(tray);
    await expect(TrayIcon.new({ id: 'main' })).rejects.toBe('a tray with the id "main" exists already');
  });

  it('sends every setting in the wire format', async () => {
    const tray = await TrayIcon.new({ id: 't' });
    const image = await Image.fromPath('icons/icon.ico');
    await tray.setIcon(image);
    await tray.setIcon(null);
    await tray.setMenu(null);
    await tray.setTooltip('Quenda');
    await tray.setTitle(null);
    await tray.setVisible(false);
    await tray.setIconAsTemplate(true);
    await tray.setShowMenuOnLeftClick(false);
    await tray.setTempDirPath(null);
    expect(fake.calls.filter((call) => call.command.startsWith('tray:set')).map((call) => [call.command, call.args])).toEqual([
      ['tray:set_icon', { rid: tray.rid, icon: 7 }],
      ['tray:set_icon', { rid: tray.rid, icon: null }],
      ['tray:set_menu', { rid: tray.rid, menu: null }],
      ['tray:set_tooltip', { rid: tray.rid, tooltip: 'Quenda' }],
      ['tray:set_title', { rid: tray.rid, title: null }],
      ['tray:set_visible', { rid: tray.rid, visible: false }],
      ['tray:set_icon_as_template', { rid: tray.rid, asTemplate: true }],
      ['tray:set_show_menu_on_left_click', { rid: tray.rid, onLeft: false }],
      ['tray:set_temp_dir_path', { rid: tray.rid, path: null }],
    ]);
  });
});
