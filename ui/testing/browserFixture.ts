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
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Browser } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll } from 'vitest';
import { closePagesAfterEachTest, openBridgedPage, type FixtureOptions, type FixturePage } from './bridgedPage';
import { serveBuild } from './builtInterface';
import { launchChromium } from './chromium';
import { contentTypeOf } from './contentTypes';
import { reply, startTestServer, type TestServer } from './httpServer';

const uiRoot = resolve(__dirname, '..');

// The fixture's page: its bundle and the style sheets that the build took out of it.
function fixturePage(styleSheets: string[]): string {
  const links = styleSheets.map((sheet) => `<link rel="stylesheet" href="/${sheet}">`).join('');
  return `<!doctype html>
<html><head><meta charset="utf-8"><title>fixture</title>${links}</head>
<body style="margin:0"><div id="root"></div><script type="module" src="/fixture.js"></script></body></html>`;
}

export type { FixtureOptions, FixturePage };

export interface BrowserFixture {
  open(options?: FixtureOptions): Promise<FixturePage>;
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
    const built = await serveBuild(server, dist);
    server.route('/', reply(200, fixturePage(built.filter((file) => file.endsWith('.css'))), contentTypeOf('index.html')));
    browser = await launchChromium();
  }, 180_000);

  const closeAtTestEnd = closePagesAfterEachTest();

  afterAll(async () => {
    await browser?.close();
    await server?.close();
    if (dist) await rm(dist, { recursive: true, force: true });
  });

  return {
    async open(options: FixtureOptions = {}) {
      if (!browser || !server) throw new Error('the browser fixture did not start');
      const fixture = await openBridgedPage(browser, `${server.origin}/`, options);
      closeAtTestEnd(fixture.close);
      return fixture;
    },
  };
}
