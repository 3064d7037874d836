// @vitest-environment node
// The home screen of the built interface in headless Chromium, on the page library's fake
// bridge, at the main window's size (626 x 720): the board as the user meets it, laid out and
// driven with the pointer and the keyboard. Icons and wallpapers come from a local image server.
import type { ServerResponse } from 'node:http';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AppsRecord } from '../data/types';
import { browserPlatformScript, buildInterface, chromiumPath, haveChromium, launchChromium, serveBuild, type BuiltInterface } from '../testing/builtInterface';
import { reply, startTestServer, type TestServer } from '../testing/httpServer';

if (!haveChromium) console.warn(`home screen browser test skipped: ${chromiumPath} is missing (apt-get install chromium)`);

let built: BuiltInterface;
let server: TestServer;
let browser: Browser;
let platformScript: string;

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

beforeAll(async () => {
  if (!haveChromium) return;
  server = await startTestServer();
  built = await buildInterface(server.origin);
  await serveBuild(server, built.dir);
  for (const path of ['/health', '/quenda-groups.json', '/static/quenda-groups.json']) server.route(path, reply(404));
  server.route('/search', reply(200, '<!doctype html><title>results</title>', 'text/html'));
  server.otherwise((request, response) => {
    const name = request.path.slice(1);
    if (/^quenda-bg-\d\.jpg$/.test(name)) svg(response, '<rect width="96" height="96" fill="#2c5364"/>');
    else if (name.includes('.')) svg(response, `<rect width="96" height="96" rx="20" fill="hsl(${hue(name)},60%,45%)"/>`);
    else reply(404)(request, response);
  });
  platformScript = await browserPlatformScript();
  browser = await launchChromium();
}, 240_000);

afterAll(async () => {
  await browser?.close();
  await server?.close();
  await built?.remove();
});

interface Home {
  page: Page;
  context: BrowserContext;
  errors: string[];
}

// Opens the home screen in a new profile; `settings` go into local storage before the first start.
async function openHome(settings: Record<string, unknown> = {}, context?: BrowserContext): Promise<Home> {
  context ??= await browser.newContext({ viewport: { width: 626, height: 720 }, locale: 'en-US' });
  await context.addInitScript(platformScript);
  await context.addInitScript((entries: [string, string][]) => {
    if (sessionStorage.getItem('settings-seeded')) return;
    sessionStorage.setItem('settings-seeded', '1');
    for (const [key, text] of entries) localStorage.setItem(key, text);
  }, Object.entries(settings).map(([key, value]) => [key, JSON.stringify(value)]));
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${server.origin}/`);
  await page.waitForFunction(() => document.querySelectorAll('.board-header').length === 9);
  return { page, context, errors };
}

const storedRecord = (page: Page) =>
  page.evaluate(() => window.quendaTest!.files.get('.quenda.bin')!.get('apps') as AppsRecord);
const visibleLabels = (page: Page, group: string) =>
  page.locator(`.webapp-tile[data-group="${group}"]`).evaluateAll((tiles) =>
    tiles.filter((tile) => (tile as HTMLElement).offsetParent !== null).map((tile) => tile.getAttribute('data-label')),
  );
const visibleHeaders = (page: Page) =>
  page.locator('.group-header-bar').evaluateAll((bars) =>
    bars.filter((bar) => (bar as HTMLElement).offsetParent !== null).map((bar) => bar.getAttribute('data-group')),
  );

// A right click as a user makes it: on something already in view (a menu closes when the page
// scrolls, and scrolling into view happens just before the click).
async function rightClick(page: Page, selector: string) {
  await page.locator(selector).scrollIntoViewIfNeeded();
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.locator(selector).click({ button: 'right' });
}

describe.skipIf(!haveChromium)('home screen in headless Chromium', { timeout: 30_000 }, () => {
  it('seeds the board and shows one row of 6 and two rows of 12 tiles at 626 px', async () => {
    const { page, context, errors } = await openHome({ rowGroups: { featured: 'O', game: 'T' } });
    const record = await storedRecord(page);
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
    await context.close();
  });

  it('moves a dragged tile between two tiles of another group', async () => {
    const { page, context } = await openHome();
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
    await expect.poll(async () => (await storedRecord(page)).groups[2].webapps.slice(0, 3).map((w) => w.label)).toEqual([first, moved, second]);
    expect((await storedRecord(page)).groups[1].webapps.map((w) => w.label)).not.toContain(moved);
    expect((await visibleLabels(page, 'musicvideo')).slice(0, 3)).toEqual([first, moved, second]);
    await context.close();
  });

  it('moves a group up with its header tool, and offers no move up to the group under the search group', async () => {
    const { page, context } = await openHome();
    await page.locator('.group-header-bar[data-group="featured"]').hover();
    expect(await page.locator('.group-header-bar[data-group="featured"] [data-tool="up"]').count()).toBe(0);
    await page.locator('.group-header-bar[data-group="efficiency"]').hover();
    await page.locator('.group-header-bar[data-group="efficiency"] [data-tool="up"]').click();
    const order = ['search', 'featured', 'efficiency', 'musicvideo', 'game', 'social', 'readingnews', 'tool', 'other'];
    await expect.poll(async () => (await storedRecord(page)).groups.map((g) => g.id)).toEqual(order);
    expect(await visibleHeaders(page)).toEqual(order.slice(1));
    await context.close();
  });

  it('keeps every typed letter and hides the groups without a match, headers and all', async () => {
    const { page, context } = await openHome();
    const field = page.locator('.search-input input');
    await field.click();
    await page.keyboard.type('spoti', { delay: 15 });
    expect(await field.inputValue()).toBe('spoti');
    await expect.poll(() => visibleHeaders(page)).toEqual(['musicvideo']);
    expect(await visibleLabels(page, 'musicvideo')).toEqual(['spotify']);
    // Clearing the field brings the board back.
    await page.locator('.search-input .ant-input-clear-icon').click();
    await expect.poll(() => visibleHeaders(page)).toHaveLength(8);
    await context.close();
  });

  it('searches with the engine for the text as typed, in a new window and then in the open one', async () => {
    const engine = { label: 'local', title: 'Local', url: `${server.origin}/search?q={{search}}` };
    const { page, context } = await openHome({ 'quenda-engine': engine });
    const field = page.locator('.search-input input');
    await field.fill('C++ & #1');
    await field.press('Enter');
    const opened = () => page.evaluate(() => window.quendaTest!.opened.map((args) => (args.webview as { url: string }).url));
    await expect.poll(opened).toEqual([`${server.origin}/search?q=C%2B%2B%20%26%20%231`]);
    await field.fill('a&b');
    await field.press('Enter');
    const content = () => page.evaluate(() => window.quendaTest!.contents.get('qd-search-local_main')?.url);
    await expect.poll(content).toBe(`${server.origin}/search?q=a%26b`);
    expect(await opened()).toHaveLength(1);
    await context.close();
  });

  it('opens the tile menu on a tile and the background menu elsewhere, and deletes from the tile menu', async () => {
    const { page, context } = await openHome();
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
    await expect.poll(async () => (await storedRecord(page)).groups[7].webapps.map((w) => w.label)).not.toContain(label);
    await expect.poll(() => page.locator('#webview-global-id').count()).toBe(0);
    await context.close();
  });

  it('switches a second page to the dark theme through the storage event', async () => {
    const first = await openHome();
    const second = await openHome({}, first.context);
    const inputBackground = (page: Page) => page.locator('.search-input').evaluate((element) => getComputedStyle(element).backgroundColor);
    const light = await inputBackground(second.page);
    await first.page.locator('.theme-switch').click();
    await expect.poll(() => second.page.evaluate(() => document.body.getAttribute('theme-mode'))).toBe('dark');
    await expect.poll(() => inputBackground(second.page)).not.toBe(light);
    expect(await first.page.evaluate(() => localStorage.getItem('theme'))).toBe('"dark"');
    await first.context.close();
  });

  it('keeps a custom wallpaper address with quotes and parentheses inside one url()', async () => {
    const address = `${server.origin}/x.png"), url("${server.origin}/y.png"); } body { display: none } a { b: url("`;
    const { page, context } = await openHome({ 'quenda-custom-home-bg': address });
    const layer = await page.evaluate(() => getComputedStyle(document.querySelector('.home-screen')!, '::before').backgroundImage);
    // One address, resolved as the browser does (its quotes and blanks percent-encoded).
    const [, inside] = layer.match(/^url\("([^"]*)"\)$/) ?? [];
    expect(decodeURI(inside)).toBe(address);
    expect(await page.evaluate(() => getComputedStyle(document.body).display)).toBe('block');
    await context.close();
  });
});

describe.skipIf(!haveChromium)('home screen on a board of local sites', { timeout: 30_000 }, () => {
  const site = (label: string, title: string, extra: Record<string, unknown> = {}) => ({ label, title, url: `${server.origin}/${label}`, ...extra });
  const board = (): AppsRecord => ({
    groups: [
      {
        id: 'search',
        name: 'search',
        icon: 'search',
        webapps: [site('local', 'Local', { url: `${server.origin}/search?q={{search}}` }), site('find', 'Finder', { url: `${server.origin}/find?q={{search}}` })],
      },
      { id: 'work', name: 'Work', icon: '', webapps: [site('wiki', 'Wiki', { size: 'iPhoneSE' }), site('mail', 'Mail'), site('docs', 'Docs', { defaultBrowser: true })] },
    ],
    runFirst: true,
    version: '1.0.0',
  });

  beforeAll(() => {
    for (const path of ['/wiki', '/mail', '/docs', '/find']) server.route(path, reply(200, '<!doctype html><title>site</title>', 'text/html'));
  });

  // The home screen over a board already in the store file.
  async function openBoard(settings: Record<string, unknown> = {}): Promise<Home> {
    const context = await browser.newContext({ viewport: { width: 626, height: 720 }, locale: 'en-US' });
    await context.addInitScript(platformScript);
    await context.addInitScript((record: AppsRecord) => {
      window.quendaTest!.files.set('.quenda.bin', new Map([['apps', record]]));
    }, board());
    const page = await context.newPage();
    await context.addInitScript((entries: [string, string][]) => {
      for (const [key, text] of entries) localStorage.setItem(key, text);
    }, Object.entries(settings).map(([key, value]) => [key, JSON.stringify(value)]));
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => document.querySelectorAll('.board-header').length === 2);
    return { page, context, errors: [] };
  }
  const opened = (page: Page) => page.evaluate(() => window.quendaTest!.opened.map((args) => args.webview as Record<string, unknown>));
  const browserOpens = (page: Page) =>
    page.evaluate(() => window.quendaTest!.bridge.calls.filter((call) => call.command === 'shell:open').map((call) => call.args.path));

  it('opens a tile with its window record, and a default-browser tile in the system browser', async () => {
    const { page, context } = await openBoard();
    // The toolbar of an earlier window left its record with another opacity.
    await page.evaluate(() => {
      const key = 'qd-work-wiki';
      const record = JSON.parse(localStorage.getItem(key)!);
      localStorage.setItem(key, JSON.stringify({ ...record, opacity: 0.5 }));
      window.dispatchEvent(new StorageEvent('storage', { key }));
    });
    await page.locator('.webapp-tile[data-label="wiki"]').click();
    await expect.poll(() => opened(page)).toEqual([expect.objectContaining({ label: 'wiki', url: `${server.origin}/wiki`, width: 375, height: 667, opacity: 50 })]);
    expect(await page.evaluate(() => window.quendaTest!.opened[0].group)).toBe('work');
    await page.locator('.webapp-tile[data-label="docs"]').click();
    await expect.poll(() => browserOpens(page)).toEqual([`${server.origin}/docs`]);
    expect(await opened(page)).toHaveLength(1);
    await context.close();
  });

  it('opens every webapp of a group after the confirmation, each window centred', async () => {
    const { page, context } = await openBoard();
    await page.locator('.group-header-bar[data-group="work"]').hover();
    await page.locator('.group-header-bar[data-group="work"] [data-tool="batch"]').click();
    const dialog = page.locator('.ant-modal-confirm');
    await expect.poll(() => dialog.locator('.ant-modal-confirm-title').textContent()).toBe('Batch Open Webapps');
    await dialog.locator('.ant-btn-primary').click();
    await expect.poll(async () => (await opened(page)).map((webview) => webview.label).sort()).toEqual(['mail', 'wiki']);
    expect(await browserOpens(page)).toEqual([`${server.origin}/docs`]);
    await expect.poll(() => dialog.count()).toBe(0);
    await expect.poll(() =>
      page.evaluate(() => ['qd-work-wiki', 'qd-work-mail'].map((label) => window.quendaTest!.windows.get(label)?.centred)),
    ).toEqual([true, true]);
    await context.close();
  });

  it('shows the engine list from the engine icon and takes a clicked engine without opening it', async () => {
    const { page, context } = await openBoard();
    expect(await visibleHeaders(page)).toEqual(['work']);
    await expect.poll(() => page.evaluate(() => JSON.parse(localStorage.getItem('quenda-engine') ?? 'null'))).toBeNull();
    await page.locator('.search-engine').click();
    await expect.poll(() => visibleHeaders(page)).toEqual(['search', 'work']);
    expect(await visibleLabels(page, 'search')).toEqual(['local', 'find']);
    await page.locator('.webapp-tile[data-label="find"]').click();
    await expect.poll(() => visibleHeaders(page)).toEqual(['work']);
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('quenda-engine')!).label)).toBe('find');
    expect(await opened(page)).toEqual([]);
    await context.close();
  });

  it('pins window "main" and pins it again at the next start', async () => {
    const { page, context } = await openBoard();
    const onTop = () => page.evaluate(() => window.quendaTest!.windows.get('main')!.onTop);
    await page.locator('.pin-switch').click();
    await expect.poll(onTop).toBe(true);
    expect(await page.evaluate(() => localStorage.getItem('main-is-top'))).toBe('true');
    await context.close();

    const restarted = await openBoard({ 'main-is-top': true });
    await expect.poll(() => restarted.page.evaluate(() => window.quendaTest!.windows.get('main')!.onTop)).toBe(true);
    expect(await restarted.page.locator('.pin-switch').getAttribute('aria-pressed')).toBe('true');
    await restarted.context.close();
  });

  it('puts the focus into the search field with Ctrl+K, but not with Ctrl+Shift+K', async () => {
    const { page, context } = await openBoard();
    const searchFocused = () => page.evaluate(() => document.activeElement?.closest('.search-input') !== null);
    await page.mouse.click(300, 600);
    await page.keyboard.press('Control+Shift+K');
    expect(await searchFocused()).toBe(false);
    await page.keyboard.press('Control+K');
    expect(await searchFocused()).toBe(true);
    await context.close();
  });
});
