/// <reference types="node" />
// Components in a real browser engine: a fixture module (a .tsx file that mounts what a test
// needs into #root) is built with Vite once per test file and loaded into headless Chromium. The
// page's window.__QUENDA__ is answered from Node by a fake platform (testing/fakePlatform.ts), so
// a test sees every call the page made, answers dialogs, fails plug-ins, and reaches real servers
// on 127.0.0.1 through the HTTP plug-in.
//
// Use it from a test file that runs in Node (`// @vitest-environment node`):
//   const fixture = useBrowserFixture('editors/editors.fixture.tsx');
//   const { page, platform } = await fixture.open({ locale: 'en-US' });
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, afterEach, beforeAll } from 'vitest';
import type { BuildSettings } from '../app/buildSettings';
import { launchChromium } from './chromium';
import { contentTypeOf } from './contentTypes';
import { createFakePlatform, type FakePlatform } from './fakePlatform';
import { reply, startTestServer, type TestServer } from './httpServer';

const uiRoot = resolve(__dirname, '..');

// The fixture's page: its bundle and the style sheets that the build took out of it.
function fixturePage(styleSheets: string[]): string {
  const links = styleSheets.map((sheet) => `<link rel="stylesheet" href="/${sheet}">`).join('');
  return `<!doctype html>
<html><head><meta charset="utf-8"><title>fixture</title>${links}</head>
<body style="margin:0"><div id="root"></div><script type="module" src="/fixture.js"></script></body></html>`;
}

// The page's bridge: calls go to Node and come back as {value} or {error}; events are delivered
// by Node through window.__quendaEmit to the listeners registered here.
const bridgeScript = `(() => {
  const listeners = new Set();
  window.__QUENDA__ = {
    async invoke(command, args) {
      const outcome = await window.__quendaInvoke(command, args === undefined ? {} : args);
      if ('error' in outcome) throw outcome.error;
      return outcome.value;
    },
    async listen(event, handler, options) {
      const target = options && options.target !== undefined ? (typeof options.target === 'string' ? options.target : options.target.label) : null;
      const entry = { event, target, handler };
      listeners.add(entry);
      return () => listeners.delete(entry);
    },
  };
  let nextId = 1;
  window.__quendaEmit = (event, payload, target) => {
    for (const entry of Array.from(listeners)) {
      if (entry.event !== event) continue;
      if (target !== undefined && target !== null && entry.target !== null && entry.target !== target) continue;
      entry.handler({ event, id: nextId++, payload });
    }
  };
})();`;

export interface FixtureOptions {
  // The browser's language and locale ("en-US", "zh-CN", ...).
  locale?: string;
  // Local-storage entries (JSON texts) present before the page starts.
  storage?: Record<string, string>;
  // Build settings for this page (servers pointed at local ones).
  settings?: Partial<BuildSettings>;
  // The store files as the process-wide store plug-in holds them.
  files?: Map<string, Map<string, unknown>>;
}

export interface FixturePage {
  page: Page;
  // Node's side of the page's bridge: the calls made, and the answers to give.
  platform: FakePlatform;
  // Sends an event to the page's listeners, as the native side would.
  emit(event: string, payload: unknown, target?: string): Promise<void>;
  // Console lines and uncaught errors of the page.
  lines: string[];
  errors: string[];
  close(): Promise<void>;
}

export interface BrowserFixture {
  open(options?: FixtureOptions): Promise<FixturePage>;
}

async function filesBelow(folder: string): Promise<string[]> {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => join(entry.parentPath, entry.name));
}

// Builds `entry` (a path under ui/) once for the enclosing test file and serves it to Chromium.
export function useBrowserFixture(entry: string): BrowserFixture {
  let dist = '';
  let server: TestServer | undefined;
  let browser: Browser | undefined;

  beforeAll(async () => {
    dist = await mkdtemp(join(tmpdir(), 'quenda-fixture-'));
    await build({
      root: uiRoot,
      configFile: false,
      logLevel: 'silent',
      // Placeholders: each page receives its own settings before the fixture starts.
      define: {
        __QUENDA_BUILD_SETTINGS__: JSON.stringify({
          apiOrigin: 'http://127.0.0.1:9',
          downloadOrigin: 'http://127.0.0.1:9',
          fallbackOrigin: 'http://127.0.0.1:9',
          imageOrigin: 'http://127.0.0.1:9',
          supportEmail: 'support@quenda.test',
        }),
      },
      build: {
        outDir: dist,
        emptyOutDir: true,
        minify: false,
        reportCompressedSize: false,
        chunkSizeWarningLimit: 100_000,
        rolldownOptions: {
          input: resolve(uiRoot, entry),
          output: { entryFileNames: 'fixture.js' },
          checks: { pluginTimings: false },
          onwarn() {},
        },
      },
    });
    server = await startTestServer();
    const built = (await filesBelow(dist)).map((file) => relative(dist, file));
    server.route('/', reply(200, fixturePage(built.filter((file) => file.endsWith('.css'))), contentTypeOf('index.html')));
    for (const file of built) {
      const body = await readFile(join(dist, file), 'utf8');
      server.route(`/${file}`, reply(200, body, contentTypeOf(file)));
    }
    browser = await launchChromium();
  }, 180_000);

  // Every page a test opened goes at its end.
  const opened = new Set<() => Promise<void>>();
  afterEach(async () => {
    for (const close of opened) await close();
    opened.clear();
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
    if (dist) await rm(dist, { recursive: true, force: true });
  });

  return {
    async open(options: FixtureOptions = {}) {
      if (!browser || !server) throw new Error('the browser fixture did not start');
      const context = await browser.newContext({ locale: options.locale ?? 'en-US', viewport: { width: 626, height: 720 } });
      const fixturePage = await context.newPage();
      const platform = createFakePlatform(options.files);
      const lines: string[] = [];
      const errors: string[] = [];
      fixturePage.on('console', (message) => lines.push(message.text()));
      fixturePage.on('pageerror', (error) => errors.push(String(error)));
      await fixturePage.exposeFunction('__quendaInvoke', async (command: string, args: unknown) => {
        try {
          return { value: (await platform.bridge.bridge.invoke(command, args as Record<string, unknown>)) ?? null };
        } catch (error) {
          return { error: error instanceof Error ? error.message : error };
        }
      });
      await fixturePage.addInitScript(bridgeScript);
      await fixturePage.addInitScript(
        ({ storage, settings }) => {
          // Once per page: a reload keeps what the page itself stored since.
          if (sessionStorage.getItem('fixture-started') === null) {
            sessionStorage.setItem('fixture-started', '1');
            for (const [key, text] of Object.entries(storage)) localStorage.setItem(key, text);
          }
          (window as unknown as { __fixtureSettings: unknown }).__fixtureSettings = settings;
        },
        { storage: options.storage ?? {}, settings: options.settings ?? {} },
      );
      const close = () => context.close();
      opened.add(close);
      await fixturePage.goto(`${server.origin}/`);
      return {
        page: fixturePage,
        platform,
        emit: (event, payload, target) =>
          fixturePage.evaluate(
            ([name, data, to]) => (window as unknown as { __quendaEmit(e: unknown, p: unknown, t: unknown): void }).__quendaEmit(name, data, to),
            [event, payload, target ?? null] as const,
          ),
        lines,
        errors,
        close,
      };
    },
  };
}
