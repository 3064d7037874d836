import { act } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { builtinCatalogueText } from '../builtin';
import { captureConsole, type ConsoleLine } from '../testing/consoleLines';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { reply, startTestServer, type TestServer } from '../testing/httpServer';
import { renderHook } from '../testing/renderHook';
import type { AppsRecord, Group, Webapp } from './types';

type Page = typeof import('./appsStore') & typeof import('./useAppsStore');

let server: TestServer;
let platform: FakePlatform;
let files: Map<string, Map<string, unknown>>;
let lines: ConsoleLine[];

beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());

beforeEach(() => {
  // By default the download server has no catalogue: pages seed from the built-in copy.
  server.route('/health', reply(200));
  server.route('/quenda-groups.json', reply(404, 'Not Found', 'text/plain'));
  localStorage.clear();
  files = new Map();
  platform = installFakePlatform(files);
  lines = captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  platform.bridge.remove();
  delete (navigator as { locks?: unknown }).locks;
});

// A page of the interface: its own copy of every module, the shared store and local storage.
async function openPage(language = 'en'): Promise<Page> {
  localStorage.setItem('quenda-language', JSON.stringify(language));
  vi.resetModules();
  const { buildSettings } = await import('../base/buildSettings');
  Object.assign(buildSettings, { apiOrigin: server.origin, downloadOrigin: server.origin, fallbackOrigin: server.origin });
  const { i18n } = await import('../i18n/i18n');
  await i18n.changeLanguage(language);
  return { ...(await import('./appsStore')), ...(await import('./useAppsStore')) };
}

const stored = () => files.get('.quenda.bin')?.get('apps') as AppsRecord | undefined;
const counts = (record: AppsRecord) => record.groups.map((group) => group.webapps.length);
const find = (record: AppsRecord, label: string) =>
  record.groups.flatMap((group) => group.webapps.map((webapp) => ({ group: group.id, webapp }))).filter((e) => e.webapp.label === label);
const mirror = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null');
const directLines = (text: string) => lines.filter((line) => line.values[0] === text);
const infoLines = (text: string) => lines.filter((line) => line.level === 'info' && line.values[1] === text);

function storeRecord(record: AppsRecord) {
  if (!files.has('.quenda.bin')) files.set('.quenda.bin', new Map());
  files.get('.quenda.bin')!.set('apps', JSON.parse(JSON.stringify(record)));
}

const own: Webapp = { label: '0b7f3c52-6a3e-4b1e-9d53-2a7f5a0e9c11', title: 'Intranet', url: 'https://intranet.example/', opacity: 0.7 };
const site = (label: string): Webapp => ({ label, title: label, url: `https://${label}.example/` });
const userGroup: Group = { id: '5d1b6c4e-3f0a-4c8e-8b2e-1e9a7c3d2f10', name: 'Work', icon: '', webapps: [own] };

describe('seeding a new installation', () => {
  it.each([
    ['en', [12, 11, 11, 12, 27, 12, 11, 20, 3], 119],
    ['zh_CN', [3, 6, 7, 7, 2, 2, 12, 2, 2], 43],
  ])('in %s fills the board from the built-in catalogue', async (language, expected, total) => {
    const page = await openPage(language);
    const applied = vi.fn();
    await page.initialiseApps(applied);

    const record = stored()!;
    expect(record.groups.map((group) => group.id)).toEqual(['search', 'featured', 'musicvideo', 'efficiency', 'game', 'social', 'readingnews', 'tool', 'other']);
    expect(counts(record)).toEqual(expected);
    expect(record).toMatchObject({ runFirst: true, version: '1.0.0' });
    expect(applied).toHaveBeenCalledWith(record);
    // Saved to the file, every webapp mirrored under its window label, the group choices written.
    expect(platform.saved.get('.quenda.bin')?.apps).toEqual(record);
    const mirrored = Object.keys(localStorage).filter((key) => key.startsWith('qd-'));
    expect(mirrored).toHaveLength(total);
    const game = record.groups[4];
    expect(mirror(`qd-game-${game.webapps[1].label}`)).toEqual(game.webapps[1]);
    expect(mirror('quenda-customCategories')).toEqual(record.groups.map((g) => ({ label: g.id, value: g.id })));
    expect(directLines('【初始化】APP 不存在，重置 groups')).toHaveLength(1);
    expect(directLines('【初始化】APP')[0].values).toEqual(['【初始化】APP', null]);
    expect(infoLines('【APP】初始化 groups')).toHaveLength(1);
    expect(infoLines('【APP】setAppsToLocalStorage all')).toHaveLength(total);
  });

  it('keeps a label listed in several groups once, in its first group, with its last entry', async () => {
    const page = await openPage('en');
    await page.initialiseApps();
    const record = stored()!;
    expect(find(record, 'naver')).toEqual([{ group: 'search', webapp: expect.objectContaining({ url: 'https://www.naver.com/' }) }]);
    expect(find(record, 'youtube')).toEqual([{ group: 'search', webapp: expect.objectContaining({ url: 'https://www.youtube.com/' }) }]);
    for (const label of ['gmail', 'deepl', 'telegram', 'notion']) expect(find(record, label)).toHaveLength(1);
  });

  it('initialises once per page, however many components ask', async () => {
    const page = await openPage('en');
    const home = renderHook(() => page.useAppsStore());
    const second = renderHook(() => page.useAppsStore());
    const toolbar = renderHook(() => page.useAppsStore({ needInit: false }));
    await vi.waitFor(() => expect(home.current().apps).toHaveProperty('runFirst', true));
    expect(second.current().apps).toEqual({});
    expect(toolbar.current().apps).toEqual({});
    expect(directLines('【初始化】APP')).toHaveLength(1);
    // An operation sets the `apps` of the component that made it.
    await act(() => toolbar.current().removeGroup('other'));
    expect(toolbar.current().apps.groups?.map((g: Group) => g.id)).not.toContain('other');
    for (const hook of [home, second, toolbar]) hook.unmount();
  });
});

describe('merging the catalogue into an existing board ("Update Website")', () => {
  it('restores removed sites, resets moved ones, leaves the user alone, and is stable', async () => {
    const page = await openPage('en');
    await page.initialiseApps();
    let record = stored()!;
    // The user removes google, moves wordle (customised) into a group of their own, deletes the
    // whole "other" group and adds their own site.
    const wordle = find(record, 'wordle')[0].webapp;
    record = {
      ...record,
      groups: [
        { ...userGroup, webapps: [own, { ...wordle, icon: 'https://my.icons/w.png', opacity: 0.4, jsScript: 'x()', isTop: true, x: 10, y: 20 }] },
        ...record.groups
          .filter((group) => group.id !== 'other')
          .map((group) => ({ ...group, webapps: group.webapps.filter((w) => w.label !== 'google' && w.label !== 'wordle') })),
      ],
      extra: 'kept?',
    };
    storeRecord(record);

    const merged = (await page.resetGroups())!;
    expect(merged.groups[0].id).toBe(userGroup.id);
    expect(merged.groups[0].webapps).toEqual([own, wordle]);
    expect(merged.groups.at(-1)).toEqual({ id: 'other', name: 'other', icon: 'other', webapps: expect.any(Array) });
    expect(merged.groups.at(-1)!.webapps.map((w) => w.label)).toEqual(['goldfishies', 'spider', 'turtles']);
    const search = merged.groups.find((g) => g.id === 'search')!;
    expect(search.webapps.at(-1)!.label).toBe('google');
    expect(merged.groups.flatMap((g) => g.webapps)).toHaveLength(120);
    // The merge writes a fresh record: runFirst, version, and nothing else.
    expect(Object.keys(merged).sort()).toEqual(['groups', 'runFirst', 'version']);

    const again = await page.resetGroups();
    expect(again).toEqual(merged);
  });

  it('does not add a catalogue group whose entries the language filter removed', async () => {
    const catalogue = JSON.parse(builtinCatalogueText) as Group[];
    // A catalogue whose "other" group holds only entries for languages other than zh_CN.
    catalogue[8].webapps = catalogue[8].webapps.filter((w) => w.lang !== 'zh_CN');
    server.route('/quenda-groups.json', reply(200, JSON.stringify(catalogue)));
    const page = await openPage('zh_CN');
    await page.initialiseApps();
    expect(stored()!.groups.map((g) => g.id)).not.toContain('other');
    expect(counts(stored()!)).toEqual([3, 6, 7, 7, 2, 2, 12, 2]);
  });

  it('merges a stored board that was never merged, keeping the user groups', async () => {
    storeRecord({ groups: [userGroup] });
    const page = await openPage('en');
    await page.initialiseApps();
    const record = stored()!;
    expect(record.runFirst).toBe(true);
    expect(record.groups[0]).toEqual(userGroup);
    expect(record.groups).toHaveLength(10);
  });
});

describe('operations on the board', () => {
  async function seeded(): Promise<Page> {
    const page = await openPage('en');
    await page.initialiseApps();
    lines.length = 0;
    return page;
  }

  it('mirrors a merged board whole at each start of the main page, without writing it', async () => {
    await seeded();
    localStorage.removeItem('qd-search-google');
    localStorage.removeItem('quenda-customCategories');
    platform.bridge.calls.length = 0;
    const page = await openPage('en');
    const applied = vi.fn();
    await page.initialiseApps(applied);
    expect(mirror('qd-search-google')).toMatchObject({ label: 'google' });
    expect(mirror('quenda-customCategories')).toHaveLength(9);
    expect(applied).toHaveBeenCalledWith(stored());
    expect(platform.commands()).not.toContain('store:set');
  });

  it('adds a group first and keeps the catalogue groups in order below it', async () => {
    const page = await seeded();
    const record = (await page.addGroup(userGroup))!;
    expect(record.groups.map((g) => g.id)).toEqual([userGroup.id, 'search', 'featured', 'musicvideo', 'efficiency', 'game', 'social', 'readingnews', 'tool', 'other']);
    expect(mirror(`qd-${userGroup.id}-${own.label}`)).toEqual(own);
    expect(mirror('quenda-customCategories')[0]).toEqual({ label: 'Work', value: userGroup.id });
  });

  it('renames a group, keeping its icon when the given icon is empty', async () => {
    const page = await seeded();
    await page.updateGroup('tool', 'Tools', '');
    expect(stored()!.groups.find((g) => g.id === 'tool')).toMatchObject({ name: 'Tools', icon: 'tool' });
    await page.updateGroup('tool', 'Tools', 'https://icons.example/t.svg');
    expect(stored()!.groups.find((g) => g.id === 'tool')).toMatchObject({ icon: 'https://icons.example/t.svg' });
    expect(infoLines('【APP】更新 group name')).toHaveLength(2);
  });

  it('removes a group and a webapp; the mirror entry of a removed webapp stays', async () => {
    const page = await seeded();
    await page.removeWebapp('search', 'google');
    expect(find(stored()!, 'google')).toEqual([]);
    expect(mirror('qd-search-google')).toMatchObject({ label: 'google' });
    // The direct line comes after the write and before the mirror.
    const removal = lines.findIndex((line) => line.values[0] === 'removeWebapp');
    expect(lines[removal].values.slice(0, 3)).toEqual(['removeWebapp', 'search', 'google']);
    expect(lines.findIndex((line) => line.values[1] === '【APP】setAppsToLocalStorage all')).toBeGreaterThan(removal);
    await page.removeGroup('game');
    expect(stored()!.groups.map((g) => g.id)).not.toContain('game');
    expect(infoLines('【APP】删除 group')).toHaveLength(1);
  });

  it.each([
    ['the first', 0, ['Mail (work)']],
    ['the second', 1, ['Mail']],
  ])('removes only the chosen webapp of a pair under one label: %s', async (_which, occurrence, left) => {
    const pair: Group = { ...userGroup, webapps: [{ ...own, title: 'Mail' }, site('other'), { ...own, title: 'Mail (work)' }] };
    storeRecord({ groups: [pair], runFirst: true, version: '1.0.0' });
    const page = await openPage('en');
    await page.removeWebapp(pair.id, own.label, occurrence);
    const webapps = stored()!.groups[0].webapps;
    expect(webapps.filter((w) => w.label === own.label).map((w) => w.title)).toEqual(left);
    expect(webapps.map((w) => w.label)).toContain('other');
  });

  it('updates the opacity and the pin of one webapp and mirrors only that one', async () => {
    const page = await seeded();
    localStorage.removeItem('qd-search-bing');
    await page.updateWebappOpacity('featured', 'notion', 0.57);
    await page.updateWebappIsTop('featured', 'notion', true);
    expect(find(stored()!, 'notion')[0].webapp).toMatchObject({ opacity: 0.57, isTop: true });
    expect(mirror('qd-featured-notion')).toMatchObject({ opacity: 0.57, isTop: true });
    expect(localStorage.getItem('qd-search-bing')).toBeNull();
    expect(infoLines('【APP】setAppsToLocalStorage single')).toHaveLength(2);
    expect(infoLines('【APP】更新 opacity')).toHaveLength(1);
    expect(infoLines('【APP】更新 isTop')).toHaveLength(1);
  });

  it('stores a window position onto the record as it stands, keeping what changed since the window opened', async () => {
    const page = await seeded();
    const opened = mirror('qd-featured-notion');
    await page.updateWebappOpacity('featured', 'notion', 0.4);
    await page.updateWebappPosition('featured', 'notion', 201, -100);
    expect(find(stored()!, 'notion')[0].webapp).toEqual({ ...opened, opacity: 0.4, x: 201, y: -100 });
    expect(mirror('qd-featured-notion')).toMatchObject({ opacity: 0.4, x: 201, y: -100 });
    expect(infoLines('【APP】更新 webapp')).toHaveLength(1);
  });

  it('stores a webapp whose label changed but mirrors nothing for it', async () => {
    const page = await seeded();
    const before = mirror('qd-search-bing');
    await page.updateWebapp('search', 'bing', { ...before, label: 'bing2', title: 'Bing 2' });
    expect(find(stored()!, 'bing2')).toHaveLength(1);
    expect(mirror('qd-search-bing')).toEqual(before);
    expect(localStorage.getItem('qd-search-bing2')).toBeNull();
    expect(infoLines('【APP】更新 webapp')).toHaveLength(1);
  });

  it('copies the other keys of the stored record through every change', async () => {
    storeRecord({ groups: [userGroup], runFirst: true, version: '2.0.0', note: 'kept' });
    const page = await openPage('en');
    await page.updateWebappOpacity(userGroup.id, own.label, 0.3);
    expect(stored()).toMatchObject({ runFirst: true, version: '2.0.0', note: 'kept' });
  });

  it('changes nothing without a stored record, and says so on the console', async () => {
    const page = await openPage('en');
    expect(await page.setGroups([userGroup])).toBeNull();
    expect(await page.addGroup(userGroup)).toBeNull();
    expect(await page.getApps()).toBeNull();
    expect(stored()).toBeUndefined();
    expect(lines.filter((line) => line.level === 'error' && line.values[0] === '【获取】APP 数据不存在')).toHaveLength(3);
  });

  it('ends the operation with the store error, before the mirror', async () => {
    const page = await seeded();
    localStorage.removeItem('quenda-customCategories');
    platform.failWith('store:set', 'No space left on device');
    await expect(page.updateWebappOpacity('featured', 'notion', 0.2)).rejects.toBe('No space left on device');
    expect(localStorage.getItem('quenda-customCategories')).toBeNull();
    expect(mirror('qd-featured-notion').opacity).toBe(1);
  });

  it('resets the board to the catalogue and reloads the page', async () => {
    const page = await seeded();
    await page.addGroup(userGroup);
    const reload = vi.spyOn(page.pageControl, 'reload').mockImplementation(() => undefined);
    await page.resetApp();
    expect(stored()!.groups.map((g) => g.id)).toEqual(['search', 'featured', 'musicvideo', 'efficiency', 'game', 'social', 'readingnews', 'tool', 'other']);
    // The catalogue as loaded: labels listed twice stay twice until the next merge.
    expect(stored()!.groups.flatMap((g) => g.webapps)).toHaveLength(133);
    expect(reload).toHaveBeenCalledOnce();
  });
});

describe('the board started before the home screen', () => {
  it('hands the board read at the page start to the home screen, read and seeded once', async () => {
    const page = await openPage('en');
    const board = await page.startInitialisation();
    platform.bridge.calls.length = 0;
    const home = renderHook(() => page.useAppsStore());
    await vi.waitFor(() => expect(home.current().apps).toEqual(board));
    expect(board).toEqual(stored());
    expect(platform.commands()).not.toContain('store:get');
    expect(directLines('【初始化】APP')).toHaveLength(1);
    expect(directLines('【初始化】APP 不存在，重置 groups')).toHaveLength(1);
    home.unmount();
  });

  it('mirrors only the webapps whose text changed, and rewrites those', async () => {
    const page = await openPage('en');
    await page.initialiseApps();
    const { subscribeLocalState } = await import('../base/localState');
    const record = stored()!;
    const told = { google: 0, bing: 0, notion: 0 };
    const unsubscribe = (['google', 'bing', 'notion'] as const).map((label) => {
      const group = find(record, label)[0].group;
      return subscribeLocalState(`qd-${group}-${label}`, () => told[label]++);
    });
    localStorage.setItem('qd-search-bing', JSON.stringify({ ...find(record, 'bing')[0].webapp, title: 'edited by hand' }));
    lines.length = 0;
    const groups = record.groups.map((group) => ({
      ...group,
      webapps: group.webapps.map((webapp) => (webapp.label === 'notion' ? { ...webapp, title: 'Notes' } : webapp)),
    }));
    await page.setGroups(groups);

    expect(mirror('qd-featured-notion')).toMatchObject({ title: 'Notes' });
    expect(mirror('qd-search-bing')).toEqual(find(record, 'bing')[0].webapp);
    expect(told).toEqual({ google: 0, bing: 1, notion: 1 });
    // Every webapp is still logged, written or not.
    expect(infoLines('【APP】setAppsToLocalStorage all')).toHaveLength(119);
    unsubscribe.forEach((stop) => stop());
  });
});

describe('overlapping operations', () => {
  // Web Locks as the browser gives them: one queue per name for every page of the origin.
  function installSharedLocks() {
    const tails = new Map<string, Promise<unknown>>();
    const locks = {
      request(name: string, task: () => Promise<unknown>) {
        const run = (tails.get(name) ?? Promise.resolve()).then(() => task());
        tails.set(name, run.catch(() => undefined));
        return run;
      },
    };
    Object.defineProperty(navigator, 'locks', { value: locks, configurable: true });
  }

  // Store answers that take a while, so that operations really interleave.
  function slowStore() {
    const map = () => files.get('.quenda.bin')!;
    platform.bridge.on('store:get', async (a) => {
      await new Promise((resolve) => setTimeout(resolve, 5));
      return map().has(a.key as string) ? [map().get(a.key as string), true] : [null, false];
    });
    platform.bridge.on('store:set', async (a) => {
      await new Promise((resolve) => setTimeout(resolve, 5));
      map().set(a.key as string, a.value);
    });
  }

  it('keeps both changes of two toolbar pages that save at the same time', async () => {
    installSharedLocks();
    const main = await openPage('en');
    await main.initialiseApps();
    slowStore();
    const first = await openPage('en');
    const second = await openPage('en');
    await Promise.all([
      first.updateWebappOpacity('featured', 'notion', 0.5),
      second.updateWebappIsTop('featured', 'gmail', true),
      main.removeWebapp('search', 'bing'),
    ]);
    const record = stored()!;
    expect(find(record, 'notion')[0].webapp.opacity).toBe(0.5);
    expect(find(record, 'gmail')[0].webapp.isTop).toBe(true);
    expect(find(record, 'bing')).toEqual([]);
  });

  // The seeded board: search 0 (12 tiles, 1-12), featured 13 (tiles 14-24), musicvideo 25, ...
  it.each([
    ['a tile drop', 'the opacity', (page: Page) => page.moveWebapp(14, 16).then((outcome) => (outcome.ok ? outcome.record : null)), (page: Page, label: string) => page.updateWebappOpacity('game', label, 0.45), { opacity: 0.45 }],
    ['a tile drop', 'the position', (page: Page) => page.moveWebapp(16, 30).then((outcome) => (outcome.ok ? outcome.record : null)), (page: Page, label: string) => page.updateWebappPosition('game', label, 320, 44), { x: 320, y: 44 }],
    ['a group move', 'the pin', (page: Page) => page.updateGroupPosition(2, 1), (page: Page, label: string) => page.updateWebappIsTop('game', label, true), { isTop: true }],
    // The webapp editor's saves: an edit of the webapp whose window was moved, and a new webapp.
    ['an edit', 'the position', (page: Page, label: string) => page.editWebapp({ previousGroupId: 'game', label, groupId: 'game', edit: (stored) => ({ ...stored, title: 'Edited' }) }).then((outcome) => (outcome.ok ? outcome.record : null)), (page: Page, label: string) => page.updateWebappPosition('game', label, 320, 44), { x: 320, y: 44, title: 'Edited' }],
    ['a new webapp', 'the pin', (page: Page) => page.addWebapp('featured', site('added')).then((outcome) => (outcome.ok ? outcome.record : null)), (page: Page, label: string) => page.updateWebappIsTop('game', label, true), { isTop: true }],
  ])('keeps %s from undoing %s a toolbar page saves while the move reads the record', async (_move, _field, move, write, written) => {
    installSharedLocks();
    const main = await openPage('en');
    await main.initialiseApps();
    const before = stored()!;
    const label = before.groups.find((g) => g.id === 'game')!.webapps[3].label;
    const toolbar = await openPage('en');
    // The toolbar page saves just after the move has asked for the record, before it is answered.
    let toolbarWrite: Promise<unknown> | undefined;
    const map = () => files.get('.quenda.bin')!;
    platform.bridge.on('store:get', async (a) => {
      toolbarWrite ??= write(toolbar, label);
      await new Promise((resolve) => setTimeout(resolve, 10));
      return map().has(a.key as string) ? [map().get(a.key as string), true] : [null, false];
    });
    const moved = await move(main, label);
    await toolbarWrite;

    const record = stored()!;
    expect(record.groups.map((g) => g.webapps.map((w) => w.label))).toEqual(moved!.groups.map((g) => g.webapps.map((w) => w.label)));
    expect(record.groups).not.toEqual(before.groups);
    expect(find(record, label)[0].webapp).toMatchObject(written);
  });

  it('keeps the mirror of a change another page saves while the start of the main page reads the board', async () => {
    installSharedLocks();
    await (await openPage('en')).initialiseApps();
    const toolbar = await openPage('en');
    const main = await openPage('en');
    // The main page's read is answered late, with the record as it stood when asked.
    const map = () => files.get('.quenda.bin')!;
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    let asked = false;
    platform.bridge.on('store:get', async (a) => {
      const value = map().get(a.key as string) ?? null;
      if (!asked) {
        asked = true;
        await held;
      }
      return [value, value !== null];
    });
    const board = main.startInitialisation();
    await vi.waitFor(() => expect(asked).toBe(true));
    const change = toolbar.updateWebappOpacity('featured', 'notion', 0.5);
    await new Promise((resolve) => setTimeout(resolve, 20));
    release();
    await Promise.all([board, change]);
    expect(find(stored()!, 'notion')[0].webapp.opacity).toBe(0.5);
    expect(mirror('qd-featured-notion')).toMatchObject({ opacity: 0.5 });
  });

  it('keeps every change made at once in one page without Web Locks', async () => {
    expect((navigator as { locks?: unknown }).locks).toBeUndefined();
    const page = await openPage('en');
    await page.initialiseApps();
    slowStore();
    const failing = page.updateWebapp('nope', 'nothing', own);
    await Promise.all([
      page.updateWebappOpacity('featured', 'notion', 0.5),
      page.updateWebappIsTop('featured', 'notion', true),
      page.addGroup(userGroup),
      failing,
    ]);
    const record = stored()!;
    expect(find(record, 'notion')[0].webapp).toMatchObject({ opacity: 0.5, isTop: true });
    expect(record.groups[0].id).toBe(userGroup.id);
  });
});
