// @vitest-environment node
// Export, import and reset of the board from the general panel, in headless Chromium over a fake
// platform: the file name in the page's locale, the file written, the checks that keep a bad
// file off the board, and the user's say over page scripts.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { AppsRecord, Group } from '../data/types';
import { base64ToBytes } from '../platform/bytes';
import { useBrowserFixture, type FixturePage } from '../testing/browserFixture';
import { haveChromium, warnWithoutChromium } from '../testing/chromium';
import { nextToast } from '../testing/widgetPage';

warnWithoutChromium('board file tests');

const fixture = useBrowserFixture('settings/settings.fixture.tsx');
let current: FixturePage | undefined;

const board: Group[] = [
  { id: 'search', name: 'search', icon: 'search', webapps: [{ label: 'google', title: 'Google', url: 'https://www.google.com/search?q={{search}}' }] },
  { id: '5d1b6c4e-3f0a-4c8e-8b2e-1e9a7c3d2f10', name: 'Work', icon: '', webapps: [{ label: 'u1', title: 'Mail', url: 'https://mail.example/', isTop: true, x: 4, y: 8 }] },
];

interface Start {
  locale?: string;
  record?: AppsRecord | null;
  // Files the page may read, by path.
  readable?: Record<string, string>;
}

async function start({ locale = 'en-US', record = { groups: board, runFirst: true, version: '1.0.0' }, readable = {} }: Start = {}) {
  const files = new Map([['.quenda.bin', new Map<string, unknown>(record ? [['apps', record]] : [])]]);
  // The interface in English whatever the locale, which only forms the dates and times.
  current = await fixture.open({ locale, files, storage: { 'quenda-language': '"en"' } });
  const { bridge } = current.platform;
  bridge.on('get_os_type', () => 'Windows');
  bridge.on('autostart:is_enabled', () => false);
  bridge.on('app:version', () => '1.4.8');
  bridge.on('fs:read_text_file', (args) => {
    const text = readable[String(args.path)];
    if (text === undefined) throw `failed to open file at path: ${String(args.path)}`;
    return text;
  });
  await current.page.waitForFunction(() => 'settings' in window);
  await current.page.locator('.settings-entry').click();
  await current.page.locator('.settings-sheet').getByRole('tab', { name: 'General' }).click();
  return current;
}

const stored = () => current!.platform.files.get('.quenda.bin')!.get('apps') as AppsRecord | undefined;
const button = (page: Page, name: string) => page.locator('.settings-sheet').getByRole('button', { name, exact: true });

// Answers the next dialog of the kind with the path (or null: closed without a choice).
function answerDialog(kind: 'open' | 'save', path: string | null) {
  current!.platform.bridge.on(`dialog:${kind}`, () => path);
}

// The files the page wrote, by path, as text.
function collectWrites(): Map<string, string> {
  const written = new Map<string, string>();
  current!.platform.bridge.on('fs:write_file', (args) => {
    written.set(String(args.path), new TextDecoder().decode(base64ToBytes(String(args.data))));
  });
  return written;
}

async function markPage(page: Page) {
  await page.evaluate(() => Object.assign(window, { __samePage: true }));
}

async function reloaded(page: Page) {
  await page.waitForFunction(() => !('__samePage' in window) && 'settings' in window);
}

describe.skipIf(!haveChromium)('export', { timeout: 30_000 }, () => {
  it.each([
    ['en-US', /^Quenda_\d{1,2}-\d{1,2}-\d{4}_\d{1,2}-\d{2}-\d{2}\s[AP]M\.json$/],
    ['zh-CN', /^Quenda_\d{4}-\d{1,2}-\d{1,2}_\d{2}-\d{2}-\d{2}\.json$/],
  ])('proposes a file name in the %s way and writes the board as stored', async (locale, name) => {
    const { page, platform } = await start({ locale });
    const written = collectWrites();
    answerDialog('save', '/home/user/Documents/board.json');
    await button(page, 'Export Data').click();
    await expect.poll(() => written.size).toBe(1);
    const asked = platform.bridge.calls.find((call) => call.command === 'dialog:save')!.args as { defaultPath: string; filters: { name: string; extensions: string[] }[] };
    expect(asked.defaultPath).toMatch(name);
    expect(asked.filters).toEqual([{ name: asked.defaultPath, extensions: ['json'] }]);
    expect(written.get('/home/user/Documents/board.json')).toBe(JSON.stringify({ groups: board }, null, 2));
  });

  it('writes an empty list without a board, and says when the file cannot be written', async () => {
    const { page, platform } = await start({ record: null });
    const written = collectWrites();
    answerDialog('save', '/tmp/empty.json');
    await button(page, 'Export Data').click();
    await expect.poll(() => written.get('/tmp/empty.json')).toBe('{\n  "groups": []\n}');

    platform.failWith('fs:write_file', 'forbidden path: /root/board.json');
    answerDialog('save', '/root/board.json');
    await button(page, 'Export Data').click();
    expect(await nextToast(page)).toBe('The board could not be exported.');
    // A dialog closed without a choice writes nothing and says nothing.
    answerDialog('save', null);
    await button(page, 'Export Data').click();
    await expect.poll(() => platform.bridge.calls.filter((call) => call.command === 'dialog:save').length).toBe(3);
    expect(platform.bridge.calls.filter((call) => call.command === 'fs:write_file')).toHaveLength(2);
  });
});

describe.skipIf(!haveChromium)('import', { timeout: 60_000 }, () => {
  const webapp = { label: 'x', title: 'X', url: 'https://x.example/' };
  const badFiles: [string, string, string][] = [
    ['text that is not JSON', '{"groups": [', 'This file is not a Quenda board export; the board was not changed.'],
    ['a list instead of an object', '[]', 'This file is not a Quenda board export; the board was not changed.'],
    ['groups that are not a list', '{"groups": {"a": 1}}', 'This file is not a Quenda board export; the board was not changed.'],
    ['a group without an id', JSON.stringify({ groups: [{ name: 'A', icon: '', webapps: [] }] }), 'This file is not a Quenda board export; the board was not changed.'],
    ['a group without webapps', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '' }] }), 'This file is not a Quenda board export; the board was not changed.'],
    ['one group id twice', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '', webapps: [] }, { id: 'a', name: 'B', icon: '', webapps: [] }] }), 'This file is not a Quenda board export; the board was not changed.'],
    ['a webapp without a label', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '', webapps: [{ title: 'X', url: 'https://x.example/' }] }] }), 'This file is not a Quenda board export; the board was not changed.'],
    ['a pin that is not a flag', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '', webapps: [{ ...webapp, isTop: 'yes' }] }] }), 'This file is not a Quenda board export; the board was not changed.'],
    ['a javascript: link', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '', webapps: [{ ...webapp, url: 'javascript:alert(1)' }] }] }), 'The file holds a link that is not an http(s) address; the board was not changed.'],
    ['a file: link', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '', webapps: [{ ...webapp, url: 'file:///etc/passwd' }] }] }), 'The file holds a link that is not an http(s) address; the board was not changed.'],
    ['a webapp with a value nested 600 levels deep', JSON.stringify({ groups: [{ id: 'a', name: 'A', icon: '', webapps: [{ ...webapp, extra: null }] }] }).replace('null', '['.repeat(600) + ']'.repeat(600)), 'This file is not a Quenda board export; the board was not changed.'],
  ];

  it('refuses a bad file with a message and leaves the board as it was', async () => {
    const readable = Object.fromEntries(badFiles.map(([name, text]) => [`/files/${name}.json`, text]));
    const { page } = await start({ readable: { ...readable } });
    await markPage(page);
    const before = JSON.stringify(stored());
    for (const [name, , message] of [...badFiles, ['a file that cannot be read', '', 'The file could not be imported; the board was not changed.'] as const]) {
      answerDialog('open', `/files/${name}.json`);
      await button(page, 'Import Data').click();
      expect(await nextToast(page), name).toBe(message);
    }
    expect(JSON.stringify(stored())).toBe(before);
    expect(await page.evaluate(() => '__samePage' in window)).toBe(true);
  });

  it('replaces the board by the file, ids and labels as they are, and loads the page anew', async () => {
    const exported = JSON.stringify({ groups: board }, null, 2);
    const { page } = await start({ record: { groups: [], runFirst: true, version: '2.0.0' }, readable: { '/b.json': exported } });
    await markPage(page);
    answerDialog('open', '/b.json');
    await button(page, 'Import Data').click();
    await reloaded(page);
    expect(stored()).toEqual({ groups: board, runFirst: true, version: '2.0.0' });
    const asked = current!.platform.bridge.calls.find((call) => call.command === 'dialog:open')!.args;
    expect(asked).toMatchObject({ directory: false, multiple: false, filters: [{ name: 'JSON', extensions: ['json'] }] });
  });

  it('imports again what it exported, a board with every field the editor and the toolbar write', async () => {
    const full: Group[] = [
      ...board,
      {
        id: 'featured',
        name: 'featured',
        icon: 'featured',
        webapps: [
          { label: '3f9a1c2e-7b4d-4e8f-9a0b-1c2d3e4f5a6b', title: 'Custom', url: 'https://a.example/x?y=1#z', useragent: 'MyAgent/1.0', uaType: 'custom', size: 'CustomResponse', width: '500', height: '600', opacity: 0.2, icon: 'https://img.example/a.png', jsScript: '', defaultBrowser: true, accountMultiLabel: 'work', allowNewTab: true, isTop: false, x: -1900, y: 20 },
          { label: 'notion', title: 'Notion', url: 'https://www.notion.so/', size: 'NestHubMax', height: 477, opacity: 1, uaType: 'windowsChrome', lang: 'ja' },
        ],
      },
    ];
    const { page } = await start({ record: { groups: full, runFirst: true, version: '1.0.0' } });
    const written = collectWrites();
    answerDialog('save', '/backup/board.json');
    await button(page, 'Export Data').click();
    await expect.poll(() => written.size).toBe(1);
    // The board changes meanwhile; the import brings the exported one back.
    current!.platform.files.get('.quenda.bin')!.set('apps', { groups: [], runFirst: true, version: '1.0.0' });
    current!.platform.bridge.on('fs:read_text_file', (args) => written.get(String(args.path)) ?? '');
    await markPage(page);
    answerDialog('open', '/backup/board.json');
    await button(page, 'Import Data').click();
    await reloaded(page);
    expect(stored()!.groups).toEqual(full);
  });

  it('imports a backup with values no window can open with, leaving them out or giving fresh labels, and names those webapps', async () => {
    const backup: Group[] = [
      {
        id: 'a',
        name: 'A',
        icon: '',
        webapps: [
          { label: 'u1', title: 'Mail', url: 'https://mail.example/', size: 'CustomResponse', width: 'null', height: '600' },
          { label: 'u1', title: 'Mail twin', url: 'https://mail2.example/' },
          { label: 'b-c', title: 'Kept', url: 'https://kept.example/', x: 10, y: 20 },
        ],
      },
      { id: 'a-b', name: 'AB', icon: '', webapps: [{ label: 'c', title: 'Clash', url: 'https://clash.example/', x: 1e308, opacity: -1e308 }] },
    ];
    const { page } = await start({ readable: { '/old.json': JSON.stringify({ groups: backup }, null, 2) } });
    await markPage(page);
    answerDialog('open', '/old.json');
    await button(page, 'Import Data').click();
    const told = page.locator('.ant-modal-confirm');
    await told.waitFor();
    expect(await told.locator('.import-changes p').textContent()).toBe(
      'Some webapps in the file could not open as written and were changed: a new ID, or a size, position or opacity left out.',
    );
    expect(await told.locator('li').allTextContents()).toEqual(['A / Mail (Width)', 'A / Mail twin (ID)', 'AB / Clash (ID, x, Opacity)']);
    // The board is saved already; the page loads it once the message is closed.
    const [a, ab] = stored()!.groups;
    expect(a.webapps[0]).toEqual({ label: 'u1', title: 'Mail', url: 'https://mail.example/', size: 'CustomResponse', height: '600' });
    expect(a.webapps[1]).toMatchObject({ title: 'Mail twin', url: 'https://mail2.example/' });
    expect(a.webapps[1].label).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(a.webapps[2]).toEqual(backup[0].webapps[2]);
    expect(ab.webapps[0]).toEqual({ label: ab.webapps[0].label, title: 'Clash', url: 'https://clash.example/' });
    expect(ab.webapps[0].label).not.toBe('c');
    expect(await page.evaluate(() => '__samePage' in window)).toBe(true);
    await told.getByRole('button', { name: 'OK' }).click();
    await reloaded(page);
  });

  it('asks before page scripts come onto the board', async () => {
    const scripted: Group[] = [{ id: 'a', name: 'A', icon: '', webapps: [{ ...webapp, title: 'Scripted', jsScript: 'document.body.remove()' }, { label: 'y', title: 'Plain', url: 'https://y.example/' }] }];
    const { page } = await start({ readable: { '/s.json': JSON.stringify({ groups: scripted }) } });
    const before = JSON.stringify(stored());
    const consent = page.locator('.ant-modal-confirm');
    const importAnswering = async (answer: string) => {
      answerDialog('open', '/s.json');
      await markPage(page);
      await button(page, 'Import Data').click();
      await consent.waitFor();
      expect(await consent.locator('li').allTextContents()).toEqual(['Scripted']);
      await consent.getByRole('button', { name: answer, exact: true }).click();
    };

    await importAnswering('Cancel');
    await consent.waitFor({ state: 'hidden' });
    expect(JSON.stringify(stored())).toBe(before);

    await importAnswering('Import without scripts');
    await reloaded(page);
    expect(stored()!.groups[0].webapps[0].jsScript).toBe('');
    expect(stored()!.groups[0].webapps[0].title).toBe('Scripted');

    await page.locator('.settings-entry').click();
    await page.locator('.settings-sheet').getByRole('tab', { name: 'General' }).click();
    await importAnswering('Import with scripts');
    await reloaded(page);
    expect(stored()!.groups[0].webapps[0].jsScript).toBe('document.body.remove()');
  });
});

describe.skipIf(!haveChromium)('reset', { timeout: 30_000 }, () => {
  it('asks, then replaces the board by the catalogue and loads the page anew', async () => {
    const { page } = await start();
    await markPage(page);
    await button(page, 'Reset App').click();
    const confirm = page.locator('.ant-modal-confirm');
    expect(await confirm.locator('.ant-modal-confirm-title').textContent()).toBe('Reset App');
    expect(await confirm.locator('.ant-modal-confirm-content').textContent()).toBe('Are you sure you want to reset the app?');
    await confirm.getByRole('button', { name: 'OK' }).click();
    await reloaded(page);
    // The download server is not there: the built-in catalogue.
    expect(stored()!.groups.map((group) => group.id)).toEqual(['search', 'featured', 'musicvideo', 'efficiency', 'game', 'social', 'readingnews', 'tool', 'other']);
  });
});
