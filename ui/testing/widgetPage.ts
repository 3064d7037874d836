/// <reference types="node" />
// For browser tests: what a user does with the widget kit's controls in a page, and what it
// shows them.
import type { Locator, Page } from 'playwright-core';

// The next message the page shows at its top (each one is read once, in order).
export async function nextToast(page: Page): Promise<string> {
  const notice = page.locator('.ant-message-notice:not([data-read])').first();
  await notice.waitFor({ state: 'attached' });
  return notice.evaluate((element) => {
    element.setAttribute('data-read', '');
    return element.textContent ?? '';
  });
}

// Opens a select and picks the option with the given text.
export async function chooseOption(page: Page, select: Locator, option: string): Promise<void> {
  await select.click();
  await page.locator(`.ant-select-dropdown:visible .ant-select-item-option[title="${option}"]`).click();
}
