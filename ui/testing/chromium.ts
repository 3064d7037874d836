/// <reference types="node" />
// Debian's Chromium for the interface's browser tests, driven by playwright-core. Without it the
// browser tests are skipped with a warning.
import { existsSync } from 'node:fs';
import { chromium, type Browser } from 'playwright-core';

export const chromiumPath = '/usr/bin/chromium';
export const haveChromium = existsSync(chromiumPath);

export function warnWithoutChromium(what: string): void {
  if (!haveChromium) console.warn(`${what} skipped: ${chromiumPath} is missing (apt-get install chromium)`);
}

export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}
