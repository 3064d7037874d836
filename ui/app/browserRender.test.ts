// @vitest-environment node
// The built interface in a real browser engine: headless Chromium loads the production bundle
// from a local server and shows the screen of each route.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join, normalize, resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { haveChromium, launchChromium, warnWithoutChromium } from '../testing/chromium';
import { contentTypeOf } from '../testing/contentTypes';

warnWithoutChromium('browser render test');

const uiRoot = resolve(__dirname, '..');

let dist: string;
let server: Server;
let origin: string;
let browser: Browser;

// Serves the build output; every other path (the servers' API paths included) is 404.
function serve(root: string): Promise<Server> {
  const files = createServer(async (request, response) => {
    const path = new URL(request.url ?? '/', 'http://127.0.0.1').pathname;
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    try {
      if (!file.startsWith(root)) throw new Error('outside');
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': contentTypeOf(file) });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => files.listen(0, '127.0.0.1', () => done(files)));
}

describe.skipIf(!haveChromium)('built interface in headless Chromium', () => {
  beforeAll(async () => {
    dist = await mkdtemp(join(tmpdir(), 'quenda-ui-'));
    server = await serve(dist);
    origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
    // A test build: every server of the interface is the local one.
    for (const name of ['QUENDA_API_ORIGIN', 'QUENDA_DOWNLOAD_ORIGIN', 'QUENDA_FALLBACK_ORIGIN', 'QUENDA_IMAGE_ORIGIN']) {
      process.env[name] = origin;
    }
    await build({ root: uiRoot, configFile: join(uiRoot, 'vite.config.ts'), logLevel: 'silent', build: { outDir: dist, emptyOutDir: true } });
    browser = await launchChromium();
  }, 180_000);

  afterAll(async () => {
    await browser?.close();
    await new Promise<void>((done) => (server ? server.close(() => done()) : done()));
    if (dist) await rm(dist, { recursive: true, force: true });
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
