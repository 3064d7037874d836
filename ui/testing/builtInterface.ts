/// <reference types="node" />
// The interface as it ships, in headless Chromium: the production bundle, built once per test
// file with every server of the build (API, download, fallback, image) being one local test
// server, which also serves the bundle. Pages are answered by a fake platform from Node (see
// bridgedPage.ts).
//
// Use it from a test file that runs in Node (`// @vitest-environment node`):
//   const built = useBuiltInterface();
//   const { page, platform } = await built.open({ windowLabel: 'main' });
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import type { Browser } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll } from 'vitest';
import { closePagesAfterEachTest, openBridgedPage, type FixtureOptions, type FixturePage } from './bridgedPage';
import { launchChromium } from './chromium';
import { contentTypeOf } from './contentTypes';
import { startTestServer, type Route, type TestServer } from './httpServer';

const uiRoot = resolve(__dirname, '..');

const serverSettings = ['QUENDA_API_ORIGIN', 'QUENDA_DOWNLOAD_ORIGIN', 'QUENDA_FALLBACK_ORIGIN', 'QUENDA_IMAGE_ORIGIN'];

export interface BuiltInterface {
  dir: string;
  remove(): Promise<void>;
}

// Builds the interface into a temporary folder, every server of the build being `origin`. It is
// the production build that ships (the test runner's NODE_ENV would give the libraries' builds
// for development).
export async function buildInterface(origin: string): Promise<BuiltInterface> {
  const dir = await mkdtemp(join(tmpdir(), 'quenda-ui-'));
  const saved = [...serverSettings, 'NODE_ENV'].map((name) => [name, process.env[name]] as const);
  for (const name of serverSettings) process.env[name] = origin;
  process.env.NODE_ENV = 'production';
  try {
    await build({ root: uiRoot, configFile: join(uiRoot, 'vite.config.ts'), logLevel: 'silent', build: { outDir: dir, emptyOutDir: true } });
  } finally {
    for (const [name, value] of saved) {
      if (value === undefined) delete process.env[name];
      else process.env[name] = value;
    }
  }
  return { dir, remove: () => rm(dir, { recursive: true, force: true }) };
}

// Serves every file of a build folder at its path, and its entry page (when it has one) at "/";
// the files, relative to the folder.
export async function serveBuild(server: TestServer, dir: string): Promise<string[]> {
  const entries = await readdir(dir, { withFileTypes: true, recursive: true });
  const files = entries.filter((entry) => entry.isFile()).map((entry) => relative(dir, join(entry.parentPath, entry.name)));
  for (const file of files) {
    const body = await readFile(join(dir, file));
    const answer: Route = (_request, response) => {
      response.writeHead(200, { 'content-type': contentTypeOf(file) });
      response.end(body);
    };
    server.route(`/${file.split('\\').join('/')}`, answer);
    if (file === 'index.html') server.route('/', answer);
  }
  return files;
}

export interface BuiltInterfacePages {
  // The local server: the bundle, and whatever routes the test adds (the servers' paths).
  server: TestServer;
  // Opens the entry page at the route (after "#", "/" when not given).
  open(options?: FixtureOptions & { route?: string }): Promise<FixturePage>;
}

export function useBuiltInterface(): BuiltInterfacePages {
  let server: TestServer | undefined;
  let built: BuiltInterface | undefined;
  let browser: Browser | undefined;

  beforeAll(async () => {
    server = await startTestServer();
    built = await buildInterface(server.origin);
    await serveBuild(server, built.dir);
    browser = await launchChromium();
  }, 180_000);

  const closeAtTestEnd = closePagesAfterEachTest();

  afterAll(async () => {
    await browser?.close();
    await server?.close();
    await built?.remove();
  });

  return {
    get server() {
      if (!server) throw new Error('the built interface did not start');
      return server;
    },
    async open({ route = '/', ...options } = {}) {
      if (!browser || !server) throw new Error('the built interface did not start');
      const page = await openBridgedPage(browser, `${server.origin}/#${route}`, options);
      closeAtTestEnd(page.close);
      return page;
    },
  };
}
