/// <reference types="node" />
// For the interface's browser tests: the production bundle, built for a test whose servers are
// all one local server, served by that server to Debian's Chromium, driven headless.
import { existsSync } from 'node:fs';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, relative, resolve } from 'node:path';
import { chromium, type Browser } from 'playwright-core';
import { build } from 'vite';
import type { TestServer } from './httpServer';

export const chromiumPath = '/usr/bin/chromium';
export const haveChromium = existsSync(chromiumPath);

const uiRoot = resolve(__dirname, '..');

const contentTypes: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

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
    await build({ root: uiRoot, configFile: join(uiRoot, 'vite.config.ts'), logLevel: 'silent', build: { outDir: dir, emptyOutDir: true, minify: process.env.QUENDA_SCRATCH ? false : undefined } });
  } finally {
    for (const [name, value] of saved) {
      if (value === undefined) delete process.env[name];
      else process.env[name] = value;
    }
  }
  return { dir, remove: () => rm(dir, { recursive: true, force: true }) };
}

async function filesUnder(dir: string): Promise<string[]> {
  const entries = await readdir(dir, { withFileTypes: true, recursive: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => join(entry.parentPath, entry.name));
}

// Serves every file of the build at its path, and the entry page at "/".
export async function serveBuild(server: TestServer, dir: string): Promise<void> {
  for (const file of await filesUnder(dir)) {
    const body = await readFile(file);
    const answer = (_request: unknown, response: import('node:http').ServerResponse) => {
      response.writeHead(200, { 'content-type': contentTypes[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    };
    const path = `/${relative(dir, file).split('\\').join('/')}`;
    server.route(path, answer);
    if (path === '/index.html') server.route('/', answer);
  }
}

// The page library's fake bridge with the test platform, as one script to put into a page before
// its own scripts (see browserPlatform.ts).
export async function browserPlatformScript(): Promise<string> {
  const dir = await mkdtemp(join(tmpdir(), 'quenda-fake-'));
  try {
    await build({
      root: uiRoot,
      configFile: false,
      logLevel: 'silent',
      build: {
        outDir: dir,
        emptyOutDir: true,
        minify: false,
        lib: { entry: join(uiRoot, 'testing/browserPlatform.ts'), formats: ['iife'], name: 'quendaTestPlatform', fileName: () => 'platform.js' },
      },
    });
    return await readFile(join(dir, 'platform.js'), 'utf8');
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}
