// @vitest-environment node
// The settings sheet and its general panel in headless Chromium, over a fake platform: the tabs,
// start at login as the system reports it, the shortcut recorders and the backup settings.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { useBrowserFixture, type FixturePage } from '../testing/browserFixture';
import { fakeGlobalShortcuts, type FakeGlobalShortcuts } from '../testing/fakeGlobalShortcuts';
import { haveChromium, warnWithoutChromium } from '../testing/chromium';
import { reply, useTestServer } from '../testing/httpServer';
import { chooseOption, nextToast } from '../testing/widgetPage';

warnWithoutChromium('settings sheet tests');

const fixture = useBrowserFixture('settings/settings.fixture.tsx');
const site = useTestServer();
let current: FixturePage | undefined;
let shortcuts: FakeGlobalShortcuts;

beforeEach(() => {
  site.route('/health', reply(200));
});

interface Start {
  autostart?: { enabled: boolean; failing?: boolean };
  storage?: Record<string, string>;
}

async function start({ autostart = { enabled: false }, storage = {} }: Start = {}): Promise<FixturePage> {
  current = await fixture.open({
    storage,
    settings: { apiOrigin: site.origin, downloadOrigin: site.origin, fallbackOrigin: site.origin, imageOrigin: site.origin },
  });
  const { bridge } = current.platform;
  shortcuts = fakeGlobalShortcuts(bridge);
  bridge.on('get_os_type', () => 'Windows');
  bridge.on('app:version', () => '1.4.8');
  bridge.on('autostart:is_enabled', () => autostart.enabled);
  for (const [operation, value] of [['enable', true], ['disable', false]] as const) {
    bridge.on(`autostart:${operation}`, () => {
      if (autostart.failing) throw 'the autostart entry cannot be written';
      autostart.enabled = value;
    });
  }
  await current.page.waitForFunction(() => 'settings' in window);
  return current;
}

const sheet = (page: Page) => page.locator('.settings-sheet');
const storeValue = (key: string) => current!.platform.files.get('.quenda.bin')?.get(key);
const local = (page: Page, key: string) => page.evaluate((name) => JSON.parse(localStorage.getItem(name) ?? 'null'), key);

async function openTab(page: Page, tab: string) {
  if (!(await sheet(page).isVisible())) await page.locator('.settings-entry').click();
  await sheet(page).getByRole('tab', { name: tab }).click();
}

describe.skipIf(!haveChromium)('settings sheet', { timeout: 30_000 }, () => {
  it('opens on the appearance tab, shows the tab chosen last again, and downloads the data files at each opening', async () => {
    const { page } = await start();
    await page.locator('.settings-entry').click();
    await sheet(page).waitFor();
    expect(await sheet(page).locator('.ant-drawer-title').textContent()).toBe('Settings');
    expect(await sheet(page).getByRole('tab').allTextContents()).toEqual(['Appearance', 'General', 'Support', 'Version', 'FAQ']);
    expect(await sheet(page).getByRole('tab', { selected: true }).textContent()).toBe('Appearance');
    await sheet(page).getByRole('tab', { name: 'Support' }).click();
    await page.evaluate(() => (window as any).settings.showSettings());
    await sheet(page).waitFor({ state: 'hidden' });
    await page.evaluate(() => (window as any).settings.showSettings());
    expect(await sheet(page).getByRole('tab', { selected: true }).textContent()).toBe('Support');
    const downloads = () => site.received.filter((r) => r.path === '/quenda-version.json' || r.path === '/quenda-faq.json').length;
    await expect.poll(downloads).toBe(4);
  });

  it('shows start at login as the system reports it after each change, and says when a change failed', async () => {
    const autostart = { enabled: false, failing: false };
    const { page } = await start({ autostart });
    await openTab(page, 'General');
    const toggle = sheet(page).getByTestId('start-with-system');
    await expect.poll(() => toggle.getAttribute('aria-checked')).toBe('false');
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('aria-checked')).toBe('true');
    expect(autostart.enabled).toBe(true);
    expect(current!.lines).toContain('【Quenda-info】 【是否随系统启动】 false');

    autostart.failing = true;
    await toggle.click();
    expect(await nextToast(page)).toBe('Start with System could not be changed.');
    // The registration is still there, and so the switch says.
    await expect.poll(() => toggle.getAttribute('aria-checked')).toBe('true');
  });

  it('writes the edge-hiding and multi-account switches at once; multi-account is on while nothing is stored', async () => {
    const { page } = await start();
    await openTab(page, 'General');
    const accountMulti = sheet(page).getByTestId('account-multi');
    await expect.poll(() => accountMulti.getAttribute('aria-checked')).toBe('true');
    expect(await local(page, 'accountMulti')).toBe(true);
    await accountMulti.click();
    expect(await local(page, 'accountMulti')).toBe(false);
    await sheet(page).getByTestId('edge-hide').click();
    expect(await local(page, 'windowEdgeHideSingle')).toBe(true);
  });

  it('records a shortcut of modifiers and a key, refuses anything else, and stops listening when the sheet closes', async () => {
    const { page } = await start();
    await openTab(page, 'General');
    const boss = sheet(page).getByLabel('Boss Key');
    await expect.poll(() => boss.inputValue()).toBe('Alt+F');
    expect(storeValue('bossKey')).toBe('Alt+F');

    await boss.focus();
    // Modifiers alone show while held, and are not stored.
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    expect(await boss.inputValue()).toBe('⌃+⇧');
    await page.keyboard.press('KeyK');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    await expect.poll(() => storeValue('bossKey')).toBe('⌃+⇧+K');
    await expect.poll(() => boss.inputValue()).toBe('⌃+⇧+K');
    // The shortcut service registers what was recorded once the keys have settled.
    await expect.poll(() => Array.from(shortcuts.held.keys())).toContain('Control+Shift+K');

    for (const [keys, message] of [
      ['F', 'A shortcut needs at least one modifier key (Ctrl, Alt, Shift or Win) and one other key.'],
      ['Alt+CapsLock', 'This key cannot be used in a global shortcut.'],
      ['Control+Numpad1', 'This key cannot be used in a global shortcut.'],
    ]) {
      await page.keyboard.press(keys);
      expect(await nextToast(page), keys).toBe(message);
      expect(storeValue('bossKey'), keys).toBe('⌃+⇧+K');
      expect(await boss.inputValue(), keys).toBe('⌃+⇧+K');
    }

    // Keys another shortcut holds are the shortcut service's to refuse.
    const toggleMain = sheet(page).getByLabel('Toggle Main Window Only');
    await toggleMain.focus();
    await page.keyboard.press('Alt+W');
    expect(await nextToast(page)).toBe('This shortcut is already used by another action');
    await expect.poll(() => toggleMain.inputValue()).toBe('Alt+H');

    // The clear button stores the empty text for that shortcut only.
    await sheet(page).locator('.ant-input-affix-wrapper:has(#shortcut-bossKey)').getByRole('button', { name: 'Clear' }).click();
    await expect.poll(() => storeValue('bossKey')).toBe('');
    expect(await toggleMain.inputValue()).toBe('Alt+H');

    await boss.focus();
    await page.evaluate(() => (window as any).settings.showSettings());
    await sheet(page).waitFor({ state: 'hidden' });
    await page.keyboard.press('Alt+Q');
    await page.waitForTimeout(200);
    expect(storeValue('bossKey')).toBe('');
  });

  it('sets the backup folder only through the folder dialog or the clear button; typing changes nothing', async () => {
    const { page, platform } = await start();
    const answers: (string | null)[] = [null, '/home/user/Backups'];
    platform.bridge.on('dialog:open', () => answers.shift() ?? null);
    await openTab(page, 'General');
    const folder = sheet(page).getByTestId('backup-folder');
    expect(await folder.getAttribute('readonly')).not.toBeNull();
    await folder.click();
    await page.keyboard.type('/tmp/typed');
    expect(await folder.inputValue()).toBe('');
    expect(await local(page, 'backupDir')).toBe('');

    // A dialog closed without a choice changes nothing; a picked folder is kept and shown.
    await sheet(page).getByTestId('backup-folder-pick').click();
    await expect.poll(() => current!.lines.includes('No file selected or file has no path')).toBe(true);
    await sheet(page).getByTestId('backup-folder-pick').click();
    await expect.poll(() => folder.inputValue()).toBe('/home/user/Backups');
    expect(await local(page, 'backupDir')).toBe('/home/user/Backups');
    expect(platform.bridge.calls.find((c) => c.command === 'dialog:open')?.args).toMatchObject({ directory: true, multiple: false, remember: 'backupDir' });
    await sheet(page).locator('.backup-folder-clear').click();
    await expect.poll(() => local(page, 'backupDir')).toBe('');

    await sheet(page).getByTestId('backup-switch').click();
    expect(await local(page, 'isBackup')).toBe(true);
    expect(await local(page, 'backupInterval')).toBe(3600);
    await chooseOption(page, sheet(page).getByTestId('backup-interval'), 'Every week');
    expect(await local(page, 'backupInterval')).toBe(604800);
  });
});

describe.skipIf(!haveChromium)('version and FAQ panels', { timeout: 30_000 }, () => {
  const versionFile = {
    version: '9.9.9',
    date: '2030-01-02',
    link: 'https://quenda.example/',
    changes: [
      { type: 'v9.9.9(20300102)', description: { en: '<img src=x onerror="window.__injected=1">New <b>things</b>', zh_CN: '新' } },
      { type: 'v9.9.8(20300101)', description: { zh_CN: '只有中文' } },
    ],
  };
  const faqFile = [{ title: { en: '❓ Is <i>this</i> text?' }, description: { en: '<script>window.__injected=1</script>Yes.' } }];

  it('shows the downloaded change log and answers as text, newest entry marked', async () => {
    site.route('/quenda-version.json', reply(200, JSON.stringify(versionFile)));
    site.route('/quenda-faq.json', reply(200, JSON.stringify(faqFile)));
    const { page } = await start();
    await openTab(page, 'Version');
    const panel = sheet(page).locator('.version-panel');
    await expect.poll(() => panel.locator('.change-entry-type').allTextContents()).toEqual(['v9.9.9(20300102)', 'v9.9.8(20300101)']);
    expect(await panel.locator('.change-entry-description').allTextContents()).toEqual([
      '<img src=x onerror="window.__injected=1">New <b>things</b>',
      // No English text: the system default language's, then any.
      '只有中文',
    ]);
    expect(await sheet(page).getByTestId('current-version').textContent()).toBe('Current Version v1.4.8');
    expect(await panel.locator('.ant-timeline-item-icon, .ant-steps-item-icon').first().evaluate((icon) => getComputedStyle(icon).borderColor)).not.toBe(
      await panel.locator('.ant-timeline-item-icon, .ant-steps-item-icon').nth(1).evaluate((icon) => getComputedStyle(icon).borderColor),
    );

    await openTab(page, 'FAQ');
    const faq = sheet(page).locator('.faq-panel');
    await faq.getByText('❓ Is <i>this</i> text?').click();
    await expect.poll(() => faq.locator('.ant-collapse-body, .ant-collapse-panel').last().textContent()).toContain('<script>window.__injected=1</script>Yes.');
    expect(await sheet(page).locator('.version-panel, .faq-panel').locator('img, script, b, i').count()).toBe(0);
    expect(await page.evaluate(() => '__injected' in window)).toBe(false);
  });

  it('shows the built-in copies when the download fails or is no file of its kind', async () => {
    site.route('/quenda-version.json', reply(404, '<html>Not Found</html>', 'text/html'));
    site.route('/quenda-faq.json', reply(200, '{"not": "a list"}'));
    const { page, platform } = await start();
    platform.bridge.on('updater:check', () => null);
    await openTab(page, 'Version');
    const types = sheet(page).locator('.version-panel .change-entry-type');
    await expect.poll(() => types.count()).toBe(23);
    expect(await types.first().textContent()).toBe('v1.4.8(20250409)');
    expect(await types.last().textContent()).toBe('v1.0.0(20241001)');
    await sheet(page).getByRole('button', { name: 'Check for Updates' }).click();
    expect(await nextToast(page)).toBe('Your app is already up to date. Please keep it that way!');

    await openTab(page, 'FAQ');
    await expect.poll(() => sheet(page).locator('.faq-panel .ant-collapse-header, .faq-panel [role="button"]').first().textContent()).toBe('❓ How to add a website?');
  });

  it('says so when the update check the user asked for fails, in the interface language', { timeout: 90_000 }, async () => {
    for (const [language, button, text] of [
      ['en', 'Check for Updates', 'Could not check for updates. Please check your network and try again.'],
      ['de', 'Nach Updates suchen', 'Die Suche nach Updates ist fehlgeschlagen. Bitte prüfen Sie Ihr Netzwerk und versuchen Sie es erneut.'],
    ]) {
      const { page, platform } = await start({ storage: { 'quenda-language': JSON.stringify(language) } });
      platform.bridge.on('updater:check', () => {
        throw 'could not check for updates: Could not resolve host';
      });
      await openTab(page, 'Version');
      await sheet(page).getByRole('button', { name: button }).click();
      expect(await nextToast(page)).toBe(text);
      expect(await page.locator('.ant-message-notice-error').count()).toBe(1);
      // Asked again, it says so again.
      await sheet(page).getByRole('button', { name: button }).click();
      expect(await nextToast(page)).toBe(text);
    }
  });
});
