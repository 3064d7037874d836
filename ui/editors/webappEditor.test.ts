// @vitest-environment node
// The webapp editor in headless Chromium, over the apps store and a fake platform: its defaults,
// its checks, the page-title fill, and what its saves make of the board.
import type { ServerResponse } from 'node:http';
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import type { AppsRecord, Group } from '../data/types';
import { useBrowserFixture, type FixturePage } from '../testing/browserFixture';
import { haveChromium, warnWithoutChromium } from '../testing/chromium';
import { installFakeWindows } from '../testing/fakeWindows';
import { reply, useTestServer } from '../testing/httpServer';
import { chooseOption, nextToast } from '../testing/widgetPage';

warnWithoutChromium('webapp editor tests');

const fixture = useBrowserFixture('editors/editors.fixture.tsx');
const site = useTestServer();
let current: FixturePage | undefined;

beforeEach(() => {
  site.route('/health', reply(200));
  site.route('/quenda/favicon', reply(200, '{}'));
  site.route('/page', reply(200, '<!doctype html><title> Local Page </title><body>hi</body>', 'text/html'));
  // The image server's site icons, by host.
  for (const host of ['/127.0.0.1', '/localhost']) site.route(host, reply(200, icon, 'image/svg+xml'));
});

const icon = '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#45b787"/></svg>';
const workId = '5d1b6c4e-3f0a-4c8e-8b2e-1e9a7c3d2f10';

function board(): Group[] {
  return [
    // The search engines: a group the board keeps out of sight, and first, as the catalogue
    // seeds it.
    { id: 'search', name: 'search', icon: 'search', webapps: [{ label: 'bing', title: 'Bing', url: 'https://www.bing.com/search?q={{search}}' }] },
    {
      id: 'featured',
      name: 'featured',
      icon: 'featured',
      webapps: [
        { label: 'deepl', title: 'DeepL', url: 'https://www.deepl.com/', size: 'NestHubMax', opacity: 1, uaType: 'windowsChrome' },
        // A catalogue entry the toolbar has pinned and moved.
        { label: 'notion', title: 'Notion', url: 'https://www.notion.so/', size: 'NestHubMax', opacity: 1, uaType: 'windowsChrome', lang: 'ja', isTop: true, x: 40, y: 60 },
      ],
    },
    { id: workId, name: 'Work', icon: '', webapps: [{ label: 'u1', title: 'Mail', url: 'https://mail.example/' }] },
  ];
}

interface Start {
  groups?: Group[];
  storage?: Record<string, string>;
}

async function start({ groups = board(), storage = {} }: Start = {}): Promise<FixturePage> {
  const record: AppsRecord = { groups, runFirst: true, version: '1.0.0' };
  const files = new Map([['.quenda.bin', new Map<string, unknown>([['apps', record]])]]);
  const categories = groups.map((group) => ({ label: group.name, value: group.id }));
  current = await fixture.open({
    files,
    storage: { 'quenda-customCategories': JSON.stringify(categories), 'quenda-favicon-time': '1700000000000', ...storage },
    settings: { apiOrigin: site.origin, fallbackOrigin: site.origin, imageOrigin: site.origin },
  });
  current.platform.bridge.on('get_os_type', () => 'Windows');
  await current.page.waitForFunction(() => 'editors' in window);
  return current;
}

const stored = (fixturePage: FixturePage) => fixturePage.platform.files.get('.quenda.bin')!.get('apps') as AppsRecord;
const groupOf = (record: AppsRecord, id: string) => record.groups.find((group) => group.id === id)!;

// The editor's operations, called as the home screen calls them.
function call(page: Page, operation: string, ...args: unknown[]) {
  return page.evaluate(([name, values]) => (window as any).editors[name as string](...(values as unknown[])), [operation, args] as const);
}

const dialog = (page: Page) => page.locator('.webapp-editor');
const field = (page: Page, label: string) => dialog(page).getByLabel(label, { exact: true });

const choose = (page: Page, label: string, option: string) => chooseOption(page, field(page, label), option);
const toast = nextToast;

async function save(page: Page) {
  await dialog(page).getByRole('button', { name: 'OK' }).click();
}

async function closed(page: Page) {
  await dialog(page).waitFor({ state: 'hidden' });
}

describe.skipIf(!haveChromium)('webapp editor', { timeout: 30_000 }, () => {
  it('opens for a new webapp with the defaults of every tab', async () => {
    const { page } = await start({ storage: { 'quenda-last-group': JSON.stringify(workId) } });
    await call(page, 'showModal');
    await dialog(page).waitFor();
    expect(await dialog(page).locator('.ant-modal-title').textContent()).toBe('Add WebApp');
    expect(await field(page, 'Link').inputValue()).toBe('');
    expect(await field(page, 'Name').inputValue()).toBe('');
    // The group chosen last time, the default user agent and size, full opacity.
    expect(await dialog(page).locator('.ant-select-content').allTextContents()).toEqual(['Work', 'Windows Chrome', 'Nest Hub Max (1280x800)']);
    expect(await dialog(page).locator('.ant-slider-handle').getAttribute('aria-valuenow')).toBe('1');
    await dialog(page).getByText('Advanced', { exact: true }).click();
    expect(await field(page, 'JS Script').inputValue()).toBe('');
    expect(await field(page, 'Account Label').getAttribute('placeholder')).toBe('Webapps with the same label share their browsing data');
    await dialog(page).getByText('Other', { exact: true }).click();
    expect(await dialog(page).locator('.ant-switch-checked').count()).toBe(0);
  });

  interface Typed {
    link?: string;
    name?: string;
    userAgent?: string;
    size?: string;
    width?: string;
  }

  const refusals: [string, Typed, string][] = [
    ['no name', { link: 'SITE/a' }, 'Please enter the name'],
    ['no link', { name: 'A' }, 'Please enter the link'],
    ['a javascript: link', { name: 'A', link: 'javascript:alert(document.cookie)' }, 'Invalid URL: it must be http(s):// followed by a host name'],
    ['a file: link', { name: 'A', link: 'file:///etc/passwd' }, 'Invalid URL: it must be http(s):// followed by a host name'],
    ['a link without scheme', { name: 'A', link: 'www.example.com' }, 'Invalid URL: it must be http(s):// followed by a host name'],
    ['the custom user agent left empty', { name: 'A', link: 'SITE/a', userAgent: 'Custom' }, 'Please enter the user agent'],
    ['the custom size without a height', { name: 'A', link: 'SITE/a', size: 'Custom', width: '500' }, 'Please enter the width and height'],
  ];

  it('refuses a save that misses a check, with its message, keeping the dialog and the board', async () => {
    const { page } = await start();
    const before = JSON.stringify(stored(current!));
    for (const [name, form, expected] of refusals) {
      await call(page, 'showModal');
      if (form.link) await field(page, 'Link').fill(form.link.replace('SITE', site.origin));
      if (form.name) await field(page, 'Name').fill(form.name);
      if (form.userAgent) await choose(page, 'User Agent', form.userAgent);
      if (form.size) await choose(page, 'Size', form.size);
      if (form.width) await dialog(page).getByPlaceholder('Width').fill(form.width);
      await save(page);
      expect(await toast(page), name).toBe(expected);
      expect(await dialog(page).isVisible(), name).toBe(true);
      await dialog(page).getByRole('button', { name: 'Cancel' }).click();
      await closed(page);
    }
    expect(JSON.stringify(stored(current!))).toBe(before);
  });

  it('adds a webapp last in its group, keeps width and height only for the custom size, and refuses a title twice in a group', async () => {
    const { page } = await start();
    await call(page, 'showModal');
    await field(page, 'Link').fill(`${site.origin}/app`);
    await field(page, 'Name').fill('DeepL');
    await save(page);
    // "DeepL" is in the first group already; the same title elsewhere is fine.
    expect(await toast(page)).toBe('WebApp exists');
    await choose(page, 'Category', 'Work');
    await choose(page, 'Size', 'Custom');
    await dialog(page).getByPlaceholder('Width').fill('500');
    await dialog(page).getByPlaceholder('Height').fill('256');
    // The account label is one line, trimmed.
    await dialog(page).getByText('Advanced', { exact: true }).click();
    await field(page, 'Account Label').fill(' work\nmail ');
    await save(page);
    await closed(page);

    const added = groupOf(stored(current!), workId).webapps.at(-1)!;
    expect(added).toMatchObject({ title: 'DeepL', url: `${site.origin}/app`, size: 'CustomResponse', width: '500', height: '256', uaType: 'windowsChrome', opacity: 1, accountMultiLabel: 'work mail' });
    expect(added.label).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(added.useragent).toContain('Windows NT 10.0');
    // The icon follows the link: nothing of its own is stored.
    expect(added).not.toHaveProperty('icon');
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('quenda-last-group')))!)).toBe(workId);

    // Another size drops width and height at the next save.
    await call(page, 'handleEdit', workId, added.label);
    await choose(page, 'Size', 'Nest Hub (1024x600)');
    await save(page);
    await closed(page);
    const edited = groupOf(stored(current!), workId).webapps.at(-1)!;
    expect(edited.size).toBe('NestHub');
    expect(edited).not.toHaveProperty('width');
    expect(edited).not.toHaveProperty('height');
  });

  it('edits a webapp in place, keeping the pin, the position and the language; another group takes it last', async () => {
    const { page } = await start();
    await call(page, 'handleEdit', 'featured', 'notion');
    expect(await dialog(page).locator('.ant-modal-title').textContent()).toBe('Edit WebApp');
    expect(await field(page, 'Name').inputValue()).toBe('Notion');
    await field(page, 'Name').fill('Notion Notes');
    await save(page);
    await closed(page);
    let featured = groupOf(stored(current!), 'featured');
    expect(featured.webapps.map((w) => w.title)).toEqual(['DeepL', 'Notion Notes']);
    expect(featured.webapps[1]).toMatchObject({ label: 'notion', isTop: true, x: 40, y: 60, lang: 'ja' });

    await call(page, 'handleEdit', 'featured', 'notion');
    await choose(page, 'Category', 'Work');
    await save(page);
    await closed(page);
    featured = groupOf(stored(current!), 'featured');
    const work = groupOf(stored(current!), workId);
    expect(featured.webapps.map((w) => w.label)).toEqual(['deepl']);
    expect(work.webapps.map((w) => w.label)).toEqual(['u1', 'notion']);
    expect(work.webapps[1]).toMatchObject({ isTop: true, x: 40, y: 60, lang: 'ja' });
    // The moved webapp is mirrored under its new window label.
    expect(JSON.parse((await page.evaluate((key) => localStorage.getItem(key), `qd-${workId}-notion`))!)).toMatchObject({ title: 'Notion Notes' });
  });

  it('refuses to move a webapp into a group that holds its label, keeping the dialog and the board', async () => {
    const groups = board();
    const featured = groups.find((group) => group.id === 'featured')!;
    // The user's group has a copy of DeepL's catalogue entry of its own.
    groups.find((group) => group.id === workId)!.webapps.push({ ...featured.webapps[0], title: 'DeepL Work' });
    const { page } = await start({ groups });
    const before = JSON.stringify(stored(current!));
    await call(page, 'handleEdit', 'featured', 'deepl');
    await choose(page, 'Category', 'Work');
    await save(page);
    expect(await toast(page)).toBe('WebApp exists');
    expect(await dialog(page).isVisible()).toBe(true);
    expect(JSON.stringify(stored(current!))).toBe(before);
  });

  it('fills the name from the page title only while the user has not typed one', async () => {
    const { page } = await start();
    const link = `${site.origin}/page`;
    await call(page, 'showModal');
    await field(page, 'Link').fill(link);
    await field(page, 'Name').click();
    await expect.poll(() => field(page, 'Name').inputValue()).toBe('Local Page');

    // A name the user typed stays when the link is left again.
    await field(page, 'Name').fill('My name');
    await field(page, 'Link').fill(`${link}?again`);
    await field(page, 'Name').click();
    await expect.poll(() => site.received.filter((r) => r.path === '/page').length).toBe(2);
    await page.waitForTimeout(300);
    expect(await field(page, 'Name').inputValue()).toBe('My name');
  });

  it('drops a page title that arrives after the dialog was closed and opened again', async () => {
    const held: ServerResponse[] = [];
    site.route('/slow', (_request, response) => void held.push(response));
    const { page } = await start();
    await call(page, 'showModal');
    await field(page, 'Link').fill(`${site.origin}/slow`);
    await field(page, 'Name').click();
    await expect.poll(() => held.length).toBe(1);
    await dialog(page).getByRole('button', { name: 'Cancel' }).click();
    await closed(page);
    await call(page, 'showModal');
    await dialog(page).waitFor();
    held[0].writeHead(200, { 'content-type': 'text/html' });
    held[0].end('<title>Late Title</title>');
    await page.waitForTimeout(500);
    expect(await field(page, 'Name').inputValue()).toBe('');
    expect(await field(page, 'Link').inputValue()).toBe('');
  });

  it('takes a page title only for the link the field holds, however late an earlier one arrives', async () => {
    const held: ServerResponse[] = [];
    site.route('/slow', (_request, response) => void held.push(response));
    const { page } = await start();
    await call(page, 'showModal');
    await field(page, 'Link').fill(`${site.origin}/slow`);
    await field(page, 'Name').click();
    await expect.poll(() => held.length).toBe(1);
    await field(page, 'Link').fill(`${site.origin}/page`);
    await field(page, 'Name').click();
    await expect.poll(() => field(page, 'Name').inputValue()).toBe('Local Page');
    // The first link's page answers last: its title is not the link's the field holds.
    held[0].writeHead(200, { 'content-type': 'text/html' });
    held[0].end('<title>Slow Page</title>');
    await page.waitForTimeout(500);
    expect(await field(page, 'Name').inputValue()).toBe('Local Page');
    expect(await dialog(page).locator('.title-loading').count()).toBe(0);

    // Back to the slow link: now its title counts, and the spinner shows until it has come.
    await field(page, 'Link').fill(`${site.origin}/slow`);
    await field(page, 'Name').click();
    await expect.poll(() => held.length).toBe(2);
    expect(await dialog(page).locator('.title-loading').count()).toBe(1);
    held[1].writeHead(200, { 'content-type': 'text/html' });
    held[1].end('<title>Slow Page</title>');
    await expect.poll(() => field(page, 'Name').inputValue()).toBe('Slow Page');
    expect(await dialog(page).locator('.title-loading').count()).toBe(0);
  });

  it('stores a custom icon only while the custom-icon switch is on, and the site icon follows the link otherwise', async () => {
    const { page } = await start();
    await call(page, 'showModal');
    const second = site.origin.replace('127.0.0.1', 'localhost');
    await field(page, 'Link').fill(`${site.origin}/first`);
    await field(page, 'Name').fill('Icons');
    // The favicon service built the icon: the avatar shows the site icon of the link.
    await expect.poll(() => dialog(page).locator('[data-testid="url-icon-avatar"] img').getAttribute('src')).toBe(`${site.origin}/127.0.0.1?time=1700000000000`);
    // A new link while the switch is off: the icon goes with the link.
    await field(page, 'Link').fill(`${second}/second`);
    await save(page);
    await closed(page);
    let added = groupOf(stored(current!), 'featured').webapps.at(-1)!;
    expect(added.url).toBe(`${second}/second`);
    expect(added).not.toHaveProperty('icon');

    await call(page, 'handleEdit', 'featured', added.label);
    await dialog(page).locator('[data-testid="url-icon-avatar"]').click();
    await field(page, 'Custom Icon').fill(`${site.origin}/mine.svg`);
    await save(page);
    await closed(page);
    added = groupOf(stored(current!), 'featured').webapps.at(-1)!;
    expect(added.icon).toBe(`${site.origin}/mine.svg`);
  });

  it('refuses a custom size whose width was emptied, or was stored as "null" before, with the size message', async () => {
    for (const [width, emptied] of [['500', true], ['null', false]] as const) {
      const groups = board();
      groups[2].webapps[0] = { ...groups[2].webapps[0], size: 'CustomResponse', width, height: '600' };
      const { page } = await start({ groups });
      const before = JSON.stringify(stored(current!));
      await call(page, 'handleEdit', workId, 'u1');
      const widthField = dialog(page).getByPlaceholder('Width');
      await expect.poll(() => dialog(page).getByPlaceholder('Height').inputValue()).toBe('600');
      if (emptied) await widthField.fill('');
      expect(await widthField.inputValue(), width).toBe('');
      await save(page);
      expect(await toast(page), width).toBe('Please enter the width and height');
      expect(await dialog(page).isVisible(), width).toBe(true);
      expect(JSON.stringify(stored(current!)), width).toBe(before);
    }
  });

  it('offers only the groups the board shows, and an edited search engine stays in the search group', async () => {
    const { page } = await start();
    await call(page, 'showModal');
    await dialog(page).waitFor();
    await field(page, 'Category').click();
    const offered = page.locator('.ant-select-dropdown:visible .ant-select-item-option');
    await offered.first().waitFor();
    expect(await offered.allTextContents()).toEqual(['Featured', 'Work']);
    await page.keyboard.press('Escape');
    // A site saved with the default group lands where the board shows it.
    await field(page, 'Link').fill(`${site.origin}/app`);
    await field(page, 'Name').fill('Shown');
    await save(page);
    await closed(page);
    expect(groupOf(stored(current!), 'featured').webapps.at(-1)!.title).toBe('Shown');
    expect(groupOf(stored(current!), 'search').webapps.map((w) => w.label)).toEqual(['bing']);

    await call(page, 'handleEdit', 'search', 'bing');
    expect(await dialog(page).locator('.ant-select-content').first().textContent()).toBe('Search');
    await field(page, 'Name').fill('Bing Search');
    await save(page);
    await closed(page);
    expect(groupOf(stored(current!), 'search').webapps).toMatchObject([{ label: 'bing', title: 'Bing Search' }]);
  });

  it('takes a remembered search group for the first shown one, without a warning', async () => {
    const { page } = await start({ storage: { 'quenda-last-group': JSON.stringify('search') } });
    await call(page, 'showModal');
    await dialog(page).waitFor();
    expect(await dialog(page).locator('.ant-select-content').first().textContent()).toBe('Featured');
    expect(await page.locator('.ant-message-notice').count()).toBe(0);
  });

  it('falls back to the first group when the remembered one is gone, and says so', async () => {
    const { page } = await start({ storage: { 'quenda-last-group': JSON.stringify('deleted-group') } });
    await call(page, 'showModal');
    expect(await toast(page)).toBe('The group chosen last time no longer exists; the first group is selected.');
    expect(await dialog(page).locator('.ant-select-content').first().textContent()).toBe('Featured');
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('quenda-last-group')))!)).toBe('featured');
  });
});

describe.skipIf(!haveChromium)('tile actions', { timeout: 30_000 }, () => {
  it('opens only web links in the system browser and centres only open windows', async () => {
    const { page, platform } = await start({
      groups: [{ id: 'other', name: 'other', icon: 'other', webapps: [{ label: 'bad', title: 'Bad', url: 'javascript:alert(1)' }, { label: 'ok', title: 'OK', url: 'https://ok.example/' }] }],
    });
    const opened: unknown[] = [];
    platform.bridge.on('shell:open', (args) => void opened.push(args.path));
    const windows = installFakeWindows(platform.bridge);
    windows.add('main');
    const webapp = windows.add('qd-other-ok', { focused: false });

    await call(page, 'openDefaultBrowser', 'other', 'bad');
    expect(await toast(page)).toBe('Invalid URL: it must be http(s):// followed by a host name');
    await call(page, 'openDefaultBrowser', 'other', 'ok');
    expect(opened).toEqual(['https://ok.example/']);

    await call(page, 'centerShow', 'other', 'ok');
    expect(webapp).toMatchObject({ centred: true, focused: true });
    expect(platform.commands().filter((c) => c === 'window:center' || c === 'window:set_focus')).toEqual(['window:center', 'window:set_focus']);
    await call(page, 'centerShow', 'other', 'bad');
    expect(await toast(page)).toBe('Window not open');
  });
});

describe.skipIf(!haveChromium)('group editor', { timeout: 30_000 }, () => {
  const groupDialog = (page: Page) => page.locator('.group-editor');
  const editGroup = (page: Page, group: Group | null) => call(page, 'editGroup', group);

  it('adds a group first on the board, refusing a blank name and keeping the name as typed', async () => {
    const { page } = await start();
    await editGroup(page, null);
    expect(await groupDialog(page).locator('.ant-modal-title').textContent()).toBe('Add Group');
    expect(await groupDialog(page).getByRole('button', { name: 'Delete' }).count()).toBe(0);
    await groupDialog(page).getByLabel('Name').fill('   ');
    await groupDialog(page).getByRole('button', { name: 'OK' }).click();
    expect(await toast(page)).toBe('Name cannot be empty');
    await groupDialog(page).getByLabel('Name').fill(' Reading ');
    await groupDialog(page).getByRole('button', { name: 'OK' }).click();
    await groupDialog(page).waitFor({ state: 'hidden' });
    const first = stored(current!).groups[0];
    expect(first).toMatchObject({ name: ' Reading ', icon: '', webapps: [] });
    expect(first.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('adds one group for a double click on OK, and shows a failed save with the dialog kept', async () => {
    const { page, platform } = await start();
    // Each save takes a while, as a busy disk's does.
    platform.bridge.on('store:save', () => new Promise((done) => setTimeout(done, 400)));
    await editGroup(page, null);
    await groupDialog(page).getByLabel('Name').fill('Reading');
    await groupDialog(page).getByRole('button', { name: 'OK' }).dblclick();
    await groupDialog(page).waitFor({ state: 'hidden' });
    await page.waitForTimeout(600);
    expect(stored(current!).groups.map((group) => group.name)).toEqual(['Reading', 'search', 'featured', 'Work']);

    platform.failWith('store:save', 'disk full');
    await editGroup(page, null);
    await groupDialog(page).getByLabel('Name').fill('Music');
    await groupDialog(page).getByRole('button', { name: 'OK' }).click();
    expect(await toast(page)).toBe('The group could not be saved.');
    expect(await groupDialog(page).isVisible()).toBe(true);
    expect(await groupDialog(page).getByLabel('Name').inputValue()).toBe('Music');

    // Deleting a group fails the same way: told, and the editor stays.
    await groupDialog(page).getByRole('button', { name: 'Cancel' }).click();
    await groupDialog(page).waitFor({ state: 'hidden' });
    await editGroup(page, board().find((group) => group.id === workId)!);
    await groupDialog(page).getByRole('button', { name: 'Delete' }).click();
    await page.locator('.ant-modal-confirm').getByRole('button', { name: 'OK' }).click();
    expect(await toast(page)).toBe('The group could not be saved.');
    expect(await groupDialog(page).isVisible()).toBe(true);
  });

  it('edits a catalogue group as the board shows it, keeping its word icon, and deletes a group after asking', async () => {
    const { page } = await start();
    await editGroup(page, board()[1]);
    expect(await groupDialog(page).locator('.ant-modal-title').textContent()).toBe('Edit Group Name');
    // The translated name; the word icon is no address and shows as an empty field.
    expect(await groupDialog(page).getByLabel('Name').inputValue()).toBe('Featured');
    expect(await groupDialog(page).getByLabel('Custom Icon').inputValue()).toBe('');
    await groupDialog(page).getByRole('button', { name: 'OK' }).click();
    await groupDialog(page).waitFor({ state: 'hidden' });
    expect(groupOf(stored(current!), 'featured')).toMatchObject({ name: 'Featured', icon: 'featured' });

    await editGroup(page, board()[2]);
    await groupDialog(page).getByRole('button', { name: 'Delete' }).click();
    const confirm = page.locator('.ant-modal-confirm');
    expect(await confirm.locator('.ant-modal-confirm-title').textContent()).toBe('Delete Group');
    expect(await confirm.locator('.ant-modal-confirm-content').textContent()).toBe('Are you sure you want to delete the group?');
    await confirm.getByRole('button', { name: 'OK' }).click();
    await groupDialog(page).waitFor({ state: 'hidden' });
    expect(stored(current!).groups.map((group) => group.id)).toEqual(['search', 'featured']);
  });
});
