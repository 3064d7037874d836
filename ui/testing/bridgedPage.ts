/// <reference types="node" />
// A page in headless Chromium whose window.__QUENDA__ is answered from Node by a fake platform
// (testing/fakePlatform.ts): a test sees every call the page made, answers dialogs, fails
// plug-ins, and reaches real servers on 127.0.0.1 through the HTTP plug-in. Browser fixtures
// (browserFixture.ts) and the built interface (builtInterface.ts) open their pages through it.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterEach } from 'vitest';
import type { BuildSettings } from '../base/buildSettings';
import { createFakePlatform, type FakePlatform } from './fakePlatform';

// The page's bridge: calls go to Node and come back as {value} or {error}; events are delivered
// by Node through window.__quendaEmit to the listeners registered here.
const bridgeScript = `(() => {
  const listeners = new Set();
  window.__QUENDA__ = {
    metadata: window.__quendaMetadata,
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
  // The window that holds the page, as the bridge tells it (none when not given).
  windowLabel?: string;
  // Answers to register before the page starts (the host's windows, ...).
  prepare?(platform: FakePlatform): void;
  // Another page of this browser context (its local storage is shared), instead of a new one.
  context?: BrowserContext;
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

// Opens `address` in a new page; the page goes with its context (or with `close`).
export async function openBridgedPage(browser: Browser, address: string, options: FixtureOptions = {}): Promise<FixturePage> {
  const context = options.context ?? (await browser.newContext({ locale: options.locale ?? 'en-US', viewport: { width: 626, height: 720 } }));
  const page = await context.newPage();
  const platform = createFakePlatform(options.files);
  options.prepare?.(platform);
  const lines: string[] = [];
  const errors: string[] = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.exposeFunction('__quendaInvoke', async (command: string, args: unknown) => {
    try {
      return { value: (await platform.bridge.bridge.invoke(command, args as Record<string, unknown>)) ?? null };
    } catch (error) {
      return { error: error instanceof Error ? error.message : error };
    }
  });
  const metadata = options.windowLabel === undefined ? undefined : { currentWindow: { label: options.windowLabel }, currentWebview: { label: options.windowLabel } };
  await page.addInitScript((given) => {
    (window as unknown as { __quendaMetadata: unknown }).__quendaMetadata = given;
  }, metadata);
  await page.addInitScript(bridgeScript);
  await page.addInitScript(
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
  await page.goto(address);
  return {
    page,
    platform,
    emit: (event, payload, target) =>
      page.evaluate(
        ([name, data, to]) => (window as unknown as { __quendaEmit(e: unknown, p: unknown, t: unknown): void }).__quendaEmit(name, data, to),
        [event, payload, target ?? null] as const,
      ),
    lines,
    errors,
    close: () => (options.context ? page.close() : context.close()),
  };
}

// For a test file's page opener: every page a test opened goes at the test's end. Gives the
// function that registers a page's close.
export function closePagesAfterEachTest(): (close: () => Promise<void>) => void {
  const opened = new Set<() => Promise<void>>();
  afterEach(async () => {
    for (const close of opened) await close();
    opened.clear();
  });
  return (close) => void opened.add(close);
}
