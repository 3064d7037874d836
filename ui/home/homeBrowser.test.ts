// @vitest-environment node
// The home screen of the built interface in headless Chromium, its platform answered from Node
// by the page library's fake bridge, at the main window's size (626 x 720): the board as the
// user meets it, laid out and driven with the pointer and the keyboard. Icons and wallpapers come
// from a local image server.
import type { ServerResponse } from 'node:http';
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import type { AppsRecord } from '../data/types';
import type { FixtureOptions, FixturePage } from '../testing/bridgedPage';
import { useBuiltInterface } from '../testing/builtInterface';
import { haveChromium, warnWithoutChromium } from '../testing/chromium';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import { reply } from '../testing/httpServer';

warnWithoutChromium('home screen browser test');

const built = useBuiltInterface();

// Small drawings for the image server: a wallpaper, and an icon in a colour of its host's own.
function svg(response: ServerResponse, body: string) {
  response.writeHead(200, { 'content-type': 'image/svg+xml' });
  response.end(`<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96">${body}</svg>`);
}
function hue(text: string) {
  let hash = 0;
  for (const char of text) hash = (hash * 31 + char.charCodeAt(0)) % 360;
  return hash;
}

beforeAll(() => {
  if (!haveChromium) return;
  const server = built.server;
  for (const path of ['/health', '/quenda-groups.json', '/static/quenda-groups.json']) server.route(path, reply(404));
  server.route('/search', reply(200, '<!doctype html><title>results</title>', 'text/html'));
  server.otherwise((request, response) => {
    const name = request.path.slice(1);
    if (/^quenda-bg-\d\.jpg$/.test(name)) svg(response, '<rect width="96" height="96" fill="#2c5364"/>');
    else if (name.includes('.')) svg(response, `<rect width="96" height="96" rx="20" fill="hsl(${hue(name)},60%,45%)"/>`);
    else reply(404)(request, response);
  });
});

interface Home extends FixturePage {
  windows: FakeWindows;
}

// Opens the home screen of window "main" in a new profile; `settings` go into local storage
// before the first start.
async function openHome(settings: Record<string, unknown> = {}, options: FixtureOptions = {}): Promise<Home> {
  let windows!: FakeWindows;
  const home = await built.open({
    windowLabel: 'main',
    storage: Object.fromEntries(Object.entries(settings).map(([key, value]) => [key, JSON.stringify(value)])),
    prepare(platform) {
      windows = installFakeWindows(platform.bridge);
      windows.add('main', { width: 626, height: 720, focused: true });
      platform.bridge.on('shell:open', () => null);
    },
    ...options,
  });
  return { ...home, windows };
}

async function boardShown(page: Page, headers: number) {
  await page.waitForFunction((count) => document.querySelectorAll('.board-header').length === count, headers);
}

const storedRecord = (home: Home) => home.platform.files.get('.quenda.bin')!.get('apps') as AppsRecord;
const visibleLabels = (page: Page, group: string) =>
  page.locator(`.webapp-tile[data-group="${group}"]`).evaluateAll((tiles) =>
    tiles.filter((tile) => (tile as HTMLElement).offsetParent !== null).map((tile) => tile.getAttribute('data-label')),
  );
const visibleHeaders = (page: Page) =>
  page.locator('.group-header-bar').evaluateAll((bars) =>
    bars.filter((bar) => (bar as HTMLElement).offsetParent !== null).map((bar) => bar.getAttribute('data-group')),
  );
const openedWebviews = (home: Home) => home.windows.opened.map((args) => args.webview as Record<string, unknown>);
const browserOpens = (home: Home) => home.platform.bridge.calls.filter((call) => call.command === 'shell:open').map((call) => call.args.path);

// A right click as a user makes it: on something already in view (a menu closes when the page
// scrolls, and scrolling into view happens just before the click).
async function rightClick(page: Page, selector: string) {
  await page.locator(selector).scrollIntoViewIfNeeded();
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.locator(selector).click({ button: 'right' });
}

describe.skipIf(!haveChromium)('home screen in headless Chromium', { timeout: 30_000 }, () => {
  it('seeds the board and shows one row of 6 and two rows of 12 tiles at 626 px', async () => {
    const home = await openHome({ rowGroups: { featured: 'O', game: 'T' } });
    const { page, errors } = home;
    await boardShown(page, 9);
    // The start-up mark, once, after the tiles were painted.
    await expect.poll(() => page.evaluate(() => performance.getEntriesByName('quenda-board-painted').length)).toBe(1);
    const record = storedRecord(home);
    expect(record.groups.flatMap((group) => group.webapps)).toHaveLength(119);
    // The search group shows only as the engine list.
    expect(await visibleHeaders(page)).toEqual(['featured', 'musicvideo', 'efficiency', 'game', 'social', 'readingnews', 'tool', 'other']);
    expect(await visibleLabels(page, 'search')).toEqual([]);
    expect(await visibleLabels(page, 'featured')).toEqual(record.groups[1].webapps.slice(0, 6).map((w) => w.label));
    expect(await visibleLabels(page, 'game')).toHaveLength(12);
    expect(await visibleLabels(page, 'musicvideo')).toHaveLength(11);
    // One row is one line of tiles: the scroll bar and margins leave room for all six.
    const tops = await page.locator('.webapp-tile[data-group="featured"]').evaluateAll((tiles) =>
      tiles.filter((tile) => (tile as HTMLElement).offsetParent !== null).map((tile) => tile.getBoundingClientRect().top),
    );
    expect(new Set(tops).size).toBe(1);
    // Every shown icon came from the image server.
    await page.waitForFunction(() =>
      Array.from(document.querySelectorAll<HTMLImageElement>('.webapp-tile-image')).every((image) => image.offsetParent === null || (image.complete && image.naturalWidth > 0)),
    );
    expect(errors).toEqual([]);
  });

  it('paints first the tiles that fill the window and draws the rest of the board right after', async () => {
    const { page, errors } = await openHome();
    await boardShown(page, 9);
    // At the start mark written just after the first frame with tiles: what that frame held.
    await page.addInitScript(() => {
      const mark = performance.mark.bind(performance);
      performance.mark = (name: string, options?: PerformanceMarkOptions) => {
        if (name === 'quenda-board-painted') {
          const list = document.querySelector('.board-list')!;
          const frame = { items: list.children.length, bottom: list.getBoundingClientRect().bottom, height: window.innerHeight };
          (window as unknown as { firstFrame: typeof frame }).firstFrame = frame;
        }
        return mark(name, options);
      };
    });
    await page.reload();
    await page.waitForFunction(() => 'firstFrame' in window);
    const first = await page.evaluate(() => (window as unknown as { firstFrame: { items: number; bottom: number; height: number } }).firstFrame);
    // The window was full of tiles, and the items below it were not drawn yet.
    expect(first.bottom).toBeGreaterThan(first.height);
    expect(first.items).toBeLessThan(119 + 9);
    await expect.poll(() => page.locator('.board-item').count()).toBe(119 + 9);
    // Drawn later, the tiles at the bottom are as usable as the first ones.
    const [label] = await visibleLabels(page, 'other');
    await rightClick(page, `.webapp-tile[data-label="${label}"]`);
    await expect.poll(() => page.locator('#webview-global-id').isVisible()).toBe(true);
    expect(errors).toEqual([]);
  });

  it('moves a dragged tile between two tiles of another group', async () => {
    const home = await openHome();
    const { page } = home;
    await boardShown(page, 9);
    const [moved] = await visibleLabels(page, 'featured');
    const [first, second] = await visibleLabels(page, 'musicvideo');
    const from = (await page.locator(`.webapp-tile[data-label="${moved}"]`).boundingBox())!;
    const onto = (await page.locator(`.webapp-tile[data-group="musicvideo"][data-label="${first}"]`).boundingBox())!;
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 10, from.y + from.height / 2 + 10, { steps: 3 });
    await page.mouse.move(onto.x + onto.width / 2, onto.y + onto.height / 2, { steps: 12 });
    await expect.poll(() => page.locator('.board-tile.drop-after').count()).toBe(1);
    await page.mouse.up();
    await expect.poll(() => storedRecord(home).groups[2].webapps.slice(0, 3).map((w) => w.label)).toEqual([first, moved, second]);
    expect(storedRecord(home).groups[1].webapps.map((w) => w.label)).not.toContain(moved);
    await expect.poll(async () => (await visibleLabels(page, 'musicvideo')).slice(0, 3)).toEqual([first, moved, second]);
  });

  it('moves a group up with its header tool, and offers no move up to the group under the search group', async () => {
    const home = await openHome();
    const { page } = home;
    await boardShown(page, 9);
    await page.locator('.group-header-bar[data-group="featured"]').hover();
    expect(await page.locator('.group-header-bar[data-group="featured"] [data-tool="up"]').count()).toBe(0);
    await page.locator('.group-header-bar[data-group="efficiency"]').hover();
    await page.locator('.group-header-bar[data-group="efficiency"] [data-tool="up"]').click();
    const order = ['search', 'featured', 'efficiency', 'musicvideo', 'game', 'social', 'readingnews', 'tool', 'other'];
    await expect.poll(() => storedRecord(home).groups.map((g) => g.id)).toEqual(order);
    await expect.poll(() => visibleHeaders(page)).toEqual(order.slice(1));
  });

  it('sets a group to one row from its row mode menu, which marks the current mode and opens again after closing', async () => {
    const { page, errors } = await openHome({ rowGroups: { game: 'T' } });
    await boardShown(page, 9);
    const menuEntries = () =>
      page.locator('.ant-dropdown:not(.ant-dropdown-hidden) .ant-dropdown-menu-item').evaluateAll((entries) =>
        entries.map((entry) => `${entry.textContent}${entry.querySelector('.row-mode-current') ? ' *' : ''}`),
      );
    const openMenus = () => page.locator('.ant-dropdown:not(.ant-dropdown-hidden)').count();
    const rowsTool = page.locator('.group-header-bar[data-group="game"] [data-tool="rows"]');

    await page.locator('.group-header-bar[data-group="game"]').hover();
    await rowsTool.click();
    await expect.poll(menuEntries).toEqual(['Collapse Row', 'Collapse Two Row *', 'Show All']);
    await page.locator('.ant-dropdown-menu-item', { hasText: /^Collapse Row$/ }).click();
    await expect.poll(() => visibleLabels(page, 'game').then((labels) => labels.length)).toBe(6);
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('rowGroups')!))).toEqual({ game: 'O' });
    await expect.poll(openMenus).toBe(0);

    // Opened again, it marks the new mode; a press elsewhere closes it, its button opens it again.
    await page.locator('.group-header-bar[data-group="game"]').hover();
    await rowsTool.click();
    await expect.poll(menuEntries).toEqual(['Collapse Row *', 'Collapse Two Row', 'Show All']);
    await page.locator('.group-header-bar[data-group="social"] .group-header-name').click();
    await expect.poll(openMenus).toBe(0);
    await page.locator('.group-header-bar[data-group="game"]').hover();
    await rowsTool.click();
    await expect.poll(menuEntries).toEqual(['Collapse Row *', 'Collapse Two Row', 'Show All']);
    expect(errors).toEqual([]);
  });

  it('keeps every typed letter and hides the groups without a match, headers and all', async () => {
    const { page } = await openHome();
    await boardShown(page, 9);
    const field = page.locator('.search-input input');
    await field.click();
    await page.keyboard.type('spoti', { delay: 15 });
    expect(await field.inputValue()).toBe('spoti');
    await expect.poll(() => visibleHeaders(page)).toEqual(['musicvideo']);
    expect(await visibleLabels(page, 'musicvideo')).toEqual(['spotify']);
    // Clearing the field brings the board back.
    await page.locator('.search-input .ant-input-clear-icon').click();
    await expect.poll(() => visibleHeaders(page)).toHaveLength(8);
  });

  it('searches with the engine for the text as typed, in a new window and then in the open one', async () => {
    const { origin } = built.server;
    const engine = { label: 'local', title: 'Local', url: `${origin}/search?q={{search}}` };
    const home = await openHome({ 'quenda-engine': engine });
    const { page } = home;
    await boardShown(page, 9);
    const field = page.locator('.search-input input');
    await field.fill('C++ & #1');
    await field.press('Enter');
    const opened = () => openedWebviews(home).map((webview) => webview.url);
    await expect.poll(opened).toEqual([`${origin}/search?q=C%2B%2B%20%26%20%231`]);
    await field.fill('a&b');
    await field.press('Enter');
    await expect.poll(() => home.windows.contents.get('qd-search-local_main')?.url).toBe(`${origin}/search?q=a%26b`);
    expect(opened()).toHaveLength(1);
  });

  it('opens the tile menu on a tile and the background menu elsewhere, and deletes from the tile menu', async () => {
    const home = await openHome();
    const { page } = home;
    await boardShown(page, 9);
    const [label] = await visibleLabels(page, 'tool');
    await rightClick(page, `.webapp-tile[data-label="${label}"]`);
    await expect.poll(() => page.locator('#webview-global-id').isVisible()).toBe(true);
    expect(await page.locator('#home-global-id').count()).toBe(0);
    await rightClick(page, '.group-header-bar[data-group="tool"] .group-header');
    await expect.poll(() => page.locator('#home-global-id').isVisible()).toBe(true);
    expect(await page.locator('#webview-global-id').count()).toBe(0);
    expect(await page.locator('#home-global-id [data-entry]').evaluateAll((entries) => entries.map((e) => e.textContent))).toEqual([
      'Refresh',
      'Add WebsiteCtrl+N',
      'Add GroupCtrl+G',
      'SettingsCtrl+,',
      'Update Website',
    ]);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('#home-global-id').count()).toBe(0);
    await page.mouse.click(313, 700, { button: 'right' });
    await expect.poll(() => page.locator('#home-global-id').isVisible()).toBe(true);
    await page.keyboard.press('Escape');

    await rightClick(page, `.webapp-tile[data-label="${label}"]`);
    await page.locator('#webview-global-id [data-entry="delete"]').click();
    await expect.poll(() => storedRecord(home).groups[7].webapps.map((w) => w.label)).not.toContain(label);
    await expect.poll(() => page.locator('#webview-global-id').count()).toBe(0);
  });

  it('reaches the editors and the settings sheet from the menus, their keys, the header pen and the hot keys', async () => {
    const { page } = await openHome();
    await boardShown(page, 9);
    const dialogTitle = (name: string) => page.locator(`.${name}:visible .ant-modal-title`);
    const sheetOpen = () => page.locator('.settings-sheet.ant-drawer-open').isVisible();
    // Closes a dialog with its close button and waits for it to fade away.
    const closeDialog = async (name: string) => {
      await page.locator(`.${name} .ant-modal-close`).click();
      await expect.poll(() => page.locator('.ant-modal-wrap:visible').count()).toBe(0);
    };

    // Ctrl+G belongs to the background menu alone.
    const header = '.group-header-bar[data-group="featured"] .group-header-name';
    await page.locator(header).click();
    await page.keyboard.press('Control+g');
    expect(await page.locator('.group-editor').isVisible()).toBe(false);
    await rightClick(page, header);
    await page.keyboard.press('Control+g');
    await expect.poll(() => dialogTitle('group-editor').textContent()).toBe('Add Group');
    await expect.poll(() => page.locator('#home-global-id').count()).toBe(0);
    await closeDialog('group-editor');

    // With the menu open, Ctrl+, toggles the sheet once (the page's own hot key stays out of it).
    await rightClick(page, header);
    await expect.poll(() => page.locator('#home-global-id').isVisible()).toBe(true);
    await page.keyboard.press('Control+Comma');
    await expect.poll(sheetOpen).toBe(true);
    expect(await page.locator('.settings-panel-appearance .appearance-panel').count()).toBe(1);
    await page.keyboard.press('Control+Comma');
    await expect.poll(sheetOpen).toBe(false);

    const [label] = await visibleLabels(page, 'tool');
    const title = await page.locator(`.webapp-tile[data-label="${label}"] .webapp-tile-title`).textContent();
    await rightClick(page, `.webapp-tile[data-label="${label}"]`);
    await page.locator('#webview-global-id [data-entry="update"]').click();
    await expect.poll(() => dialogTitle('webapp-editor').textContent()).toBe('Edit WebApp');
    expect(await page.locator('.webapp-editor input#title').inputValue()).toBe(title);
    await closeDialog('webapp-editor');

    await page.keyboard.press('Control+n');
    await expect.poll(() => dialogTitle('webapp-editor').textContent()).toBe('Add WebApp');
    await closeDialog('webapp-editor');

    await page.locator('.group-header-bar[data-group="tool"]').hover();
    await page.locator('.group-header-bar[data-group="tool"] .group-header-pen').click();
    await expect.poll(() => dialogTitle('group-editor').textContent()).toBe('Edit Group Name');
  });

  it('shows every site icon anew after the tile menu refreshed one', async () => {
    built.server.route('/quenda/favicon', reply(200, '{"ok":true}'));
    const { page } = await openHome();
    await boardShown(page, 9);
    const iconOf = (label: string) => page.locator(`.webapp-tile[data-label="${label}"] img`).getAttribute('src');
    const before = await iconOf('notion');
    await rightClick(page, '.webapp-tile[data-label="instagram"]');
    await page.locator('#webview-global-id [data-entry="refreshIcon"]').click();
    await expect.poll(() => iconOf('notion')).not.toBe(before);
    expect(await iconOf('notion')).toMatch(/\/www\.notion\.so\?time=\d+$/);
    const asked = built.server.received.find((request) => request.path === '/quenda/favicon')!;
    expect(JSON.parse(asked.body)).toEqual({ url: 'https://www.instagram.com/', refresh: true });
  });

  it('switches a second page to the dark theme through the storage event', async () => {
    const first = await openHome();
    await boardShown(first.page, 9);
    const second = await openHome({}, { context: first.page.context() });
    await boardShown(second.page, 9);
    const inputBackground = (page: Page) => page.locator('.search-input').evaluate((element) => getComputedStyle(element).backgroundColor);
    const light = await inputBackground(second.page);
    await first.page.locator('.theme-switch').click();
    await expect.poll(() => second.page.evaluate(() => document.body.getAttribute('theme-mode'))).toBe('dark');
    await expect.poll(() => inputBackground(second.page)).not.toBe(light);
    expect(await first.page.evaluate(() => localStorage.getItem('theme'))).toBe('"dark"');
  });

  it('keeps a custom wallpaper address with quotes and parentheses inside one url()', async () => {
    const { origin } = built.server;
    const address = `${origin}/x.png"), url("${origin}/y.png"); } body { display: none } a { b: url("`;
    const { page } = await openHome({ 'quenda-custom-home-bg': address });
    await boardShown(page, 9);
    const layer = await page.evaluate(() => getComputedStyle(document.querySelector('.home-screen')!, '::before').backgroundImage);
    // One address, resolved as the browser does (its quotes and blanks percent-encoded).
    const [, inside] = layer.match(/^url\("([^"]*)"\)$/) ?? [];
    expect(decodeURI(inside)).toBe(address);
    expect(await page.evaluate(() => getComputedStyle(document.body).display)).toBe('block');
  });
});

describe.skipIf(!haveChromium)('home screen on a board of local sites', { timeout: 30_000 }, () => {
  const site = (label: string, title: string, extra: Record<string, unknown> = {}) => ({ label, title, url: `${built.server.origin}/${label}`, ...extra });
  const board = (): AppsRecord => ({
    groups: [
      {
        id: 'search',
        name: 'search',
        icon: 'search',
        webapps: [site('local', 'Local', { url: `${built.server.origin}/search?q={{search}}` }), site('find', 'Finder', { url: `${built.server.origin}/find?q={{search}}` })],
      },
      { id: 'work', name: 'Work', icon: '', webapps: [site('wiki', 'Wiki', { size: 'iPhoneSE' }), site('mail', 'Mail'), site('docs', 'Docs', { defaultBrowser: true })] },
    ],
    runFirst: true,
    version: '1.0.0',
  });

  beforeAll(() => {
    if (!haveChromium) return;
    for (const path of ['/wiki', '/mail', '/docs', '/find']) built.server.route(path, reply(200, '<!doctype html><title>site</title>', 'text/html'));
  });

  // The home screen over a board already in the store file.
  async function openBoard(settings: Record<string, unknown> = {}): Promise<Home> {
    const home = await openHome(settings, { files: new Map([['.quenda.bin', new Map<string, unknown>([['apps', board()]])]]) });
    await boardShown(home.page, 2);
    return home;
  }

  it('opens a tile with its window record, and a default-browser tile in the system browser', async () => {
    const home = await openBoard();
    const { page } = home;
    // The toolbar of an earlier window left its record with another opacity.
    await page.evaluate(() => {
      const key = 'qd-work-wiki';
      const record = JSON.parse(localStorage.getItem(key)!);
      localStorage.setItem(key, JSON.stringify({ ...record, opacity: 0.5 }));
      window.dispatchEvent(new StorageEvent('storage', { key }));
    });
    await page.locator('.webapp-tile[data-label="wiki"]').click();
    await expect.poll(() => openedWebviews(home)).toEqual([expect.objectContaining({ label: 'wiki', url: `${built.server.origin}/wiki`, width: 375, height: 667, opacity: 50 })]);
    expect(home.windows.opened[0].group).toBe('work');
    await page.locator('.webapp-tile[data-label="docs"]').click();
    await expect.poll(() => browserOpens(home)).toEqual([`${built.server.origin}/docs`]);
    expect(openedWebviews(home)).toHaveLength(1);
  });

  it('opens every webapp of a group after the confirmation, each window centred', async () => {
    const home = await openBoard();
    const { page } = home;
    await page.locator('.group-header-bar[data-group="work"]').hover();
    await page.locator('.group-header-bar[data-group="work"] [data-tool="batch"]').click();
    const dialog = page.locator('.ant-modal-confirm');
    await expect.poll(() => dialog.locator('.ant-modal-confirm-title').textContent()).toBe('Batch Open Webapps');
    await dialog.locator('.ant-btn-primary').click();
    await expect.poll(() => openedWebviews(home).map((webview) => webview.label).sort()).toEqual(['mail', 'wiki']);
    expect(browserOpens(home)).toEqual([`${built.server.origin}/docs`]);
    await expect.poll(() => dialog.count()).toBe(0);
    await expect.poll(() => ['qd-work-wiki', 'qd-work-mail'].map((label) => home.windows.windows.get(label)?.centred)).toEqual([true, true]);
  });

  it('shows the engine list from the engine icon and takes a clicked engine without opening it', async () => {
    const home = await openBoard();
    const { page } = home;
    expect(await visibleHeaders(page)).toEqual(['work']);
    await expect.poll(() => page.evaluate(() => JSON.parse(localStorage.getItem('quenda-engine') ?? 'null'))).toBeNull();
    await page.locator('.search-engine').click();
    await expect.poll(() => visibleHeaders(page)).toEqual(['search', 'work']);
    expect(await visibleLabels(page, 'search')).toEqual(['local', 'find']);
    await page.locator('.webapp-tile[data-label="find"]').click();
    await expect.poll(() => visibleHeaders(page)).toEqual(['work']);
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('quenda-engine')!).label)).toBe('find');
    expect(openedWebviews(home)).toEqual([]);
  });

  it('pins window "main" and pins it again at the next start', async () => {
    const home = await openBoard();
    await home.page.locator('.pin-switch').click();
    await expect.poll(() => home.windows.windows.get('main')!.onTop).toBe(true);
    expect(await home.page.evaluate(() => localStorage.getItem('main-is-top'))).toBe('true');

    const restarted = await openBoard({ 'main-is-top': true });
    await expect.poll(() => restarted.windows.windows.get('main')!.onTop).toBe(true);
    expect(await restarted.page.locator('.pin-switch').getAttribute('aria-pressed')).toBe('true');
  });

  it('shows the program\'s own tile image and wallpaper while the image server keeps them waiting or refuses them', async () => {
    const { origin } = built.server;
    const waiting: ServerResponse[] = [];
    const keepWaiting = (_request: unknown, response: ServerResponse) => void waiting.push(response);
    built.server.route('/icons/slow.png', keepWaiting);
    built.server.route('/quenda-bg-1.jpg', keepWaiting);
    built.server.route('/icons/gone.png', reply(404));
    try {
      const record = board();
      record.groups[1].webapps = [
        site('slow', 'Slow', { icon: `${origin}/icons/slow.png` }),
        site('gone', 'Gone', { icon: `${origin}/icons/gone.png` }),
        site('mail', 'Mail'),
      ];
      const home = await openHome({}, { files: new Map([['.quenda.bin', new Map<string, unknown>([['apps', record]])]]) });
      const { page } = home;
      await boardShown(page, 2);
      const tile = (label: string) =>
        page.locator(`.webapp-tile[data-label="${label}"]`).evaluate((element) => {
          const figure = element.querySelector('.webapp-tile-figure')!;
          const image = element.querySelector('img')!;
          return {
            waiting: figure.classList.contains('waiting'),
            standIn: getComputedStyle(figure).backgroundImage,
            image: new URL(image.src).pathname,
            shown: getComputedStyle(image).visibility === 'visible' && image.complete && image.naturalWidth > 0,
          };
        });
      // The server refused one icon: the fallback tile image, the program's own.
      await expect.poll(() => tile('gone')).toMatchObject({ waiting: false, image: '/quenda.png', shown: true });
      await expect.poll(() => tile('mail')).toMatchObject({ waiting: false, image: '/127.0.0.1', shown: true });
      // It keeps another waiting: the fallback stands in, the waiting image stays out of sight.
      expect(await tile('slow')).toMatchObject({ waiting: true, image: '/icons/slow.png', shown: false });
      expect((await tile('slow')).standIn).toMatch(/^url\(".*\/quenda\.png"\)$/);
      // The wallpaper it keeps waiting lies over the program's copy, which shows meanwhile.
      const layer = await page.evaluate(() => getComputedStyle(document.querySelector('.home-screen')!, '::before').backgroundImage);
      expect(layer).toBe(`url("${origin}/quenda-bg-1.jpg"), url("${origin}/quenda-bg-1.png")`);
      expect(await page.evaluate(async (address) => {
        const image = new Image();
        image.src = address;
        await image.decode();
        return [image.naturalWidth, image.naturalHeight];
      }, `${origin}/quenda-bg-1.png`)).toEqual([384, 432]);
    } finally {
      for (const response of waiting) response.destroy();
      built.server.route('/quenda-bg-1.jpg', (_request, response) => svg(response, '<rect width="96" height="96" fill="#2c5364"/>'));
    }
  });

  it('puts the focus into the search field with Ctrl+K, but not with Ctrl+Shift+K', async () => {
    const { page } = await openBoard();
    const searchFocused = () => page.evaluate(() => document.activeElement?.closest('.search-input') !== null);
    await page.mouse.click(300, 600);
    await page.keyboard.press('Control+Shift+K');
    expect(await searchFocused()).toBe(false);
    await page.keyboard.press('Control+K');
    expect(await searchFocused()).toBe(true);
  });
});
