// @vitest-environment node
// The built interface in a real browser engine: headless Chromium loads the production bundle
// from a local server and shows the screen of each route.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildInterface, serveBuild, type BuiltInterface } from '../testing/builtInterface';
import { haveChromium, launchChromium, warnWithoutChromium } from '../testing/chromium';
import { startTestServer, type TestServer } from '../testing/httpServer';

warnWithoutChromium('browser render test');

let built: BuiltInterface;
let server: TestServer;
let origin: string;
let browser: Browser;

describe.skipIf(!haveChromium)('built interface in headless Chromium', () => {
  beforeAll(async () => {
    // A test build: every server of the interface is the local one, which answers only the
    // build's own files (the servers' API paths get 404).
    server = await startTestServer();
    origin = server.origin;
    built = await buildInterface(origin);
    await serveBuild(server, built.dir);
    browser = await launchChromium();
  }, 180_000);

  afterAll(async () => {
    await browser?.close();
    await server?.close();
    await built?.remove();
  });

  async function open(path: string, setup?: (page: Page) => Promise<void>) {
    const context = await browser.newContext({ locale: 'de-DE' });
    const page = await context.newPage();
    const lines: string[] = [];
    const errors: string[] = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => errors.push(String(error)));
    if (setup) await setup(page);
    await page.goto(origin + path);
    await page.waitForFunction(() => document.readyState === 'complete');
    return { page, lines, errors, close: () => context.close() };
  }

  it.each([
    ['/', 'home'],
    ['/index.html', 'home'],
    ['/#/', 'home'],
    ['/#/toolbar', 'toolbar'],
  ])('%s shows the %s screen', async (path, screen) => {
    const { page, lines, errors, close } = await open(path);
    await page.waitForSelector(`#root [data-screen="${screen}"]`, { state: 'attached' });
    expect(await page.locator('#root [data-screen]').count()).toBe(1);
    expect(lines).toContain('【Quenda-info】 【App】start...');
    // A German system without a stored choice starts in English.
    expect(lines).toContain('【变更】lang en');
    expect(errors).toEqual([]);
    await close();
  });

  it('leaves the page empty for any other route', async () => {
    const { page, lines, close } = await open('/#/settings');
    await expect.poll(() => lines.includes('【Quenda-info】 【App】start...')).toBe(true);
    expect(await page.locator('#root').innerHTML()).toBe('');
    await close();
  });

  it('starts in the stored language', async () => {
    const { lines, close } = await open('/#/toolbar', async (page) => {
      await page.addInitScript(() => window.localStorage.setItem('quenda-language', '"zh_HK"'));
    });
    await expect.poll(() => lines.includes('【变更】lang zh_HK')).toBe(true);
    await close();
  });
});
