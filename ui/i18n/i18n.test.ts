import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildSettings } from '../base/buildSettings';
import { languageList } from './languageList';
import { tables } from './tables';
import { widgetLocaleCode, widgetLocaleFor } from './widgetLocale';

// The text keys, in table order: the 118 of the settings, the board and the toolbar, then the
// messages of the shortcut recorders, the automatic backup and the update, then those of the
// editors and the settings sheet.
const keys =
  'settings general width height appearance theme language languageTip support size version updateTip name delete ' +
  'add link category icon featured musicvideo game efficiency social readingnews tool other advanced wallpaper ' +
  'customWallpaper opacity blur startWithSystem bossKey update nameRequired linkRequired webAppExists edit useragent ' +
  'search refresh refreshIcon checkUrl invalidURL email foundNewVersion foundNewVersionContent updateWebsite about exit ' +
  'customResponseSize userAgentRequired custom proVersion second customIcon editGroupName ok cancel initGroupsFailed ' +
  'resetApp resetAppConfirm collapseRow collapseTwoRow showAllRow basic JSscript openDefaultBrowser openOutSide ' +
  'centerShow windowNotOpen onlyToggleMainWindow onlyToggleWebapps onlyHiddenAllWindow addWebsite addGroup deleteGroup ' +
  'deleteGroupConfirm nameNotEmpty promoteApp promoteAppReward aboutMe aboutMeContent thankYou exportData importData ' +
  'winStyle batchOpenWebApps batchOpenWebAppsTip accountMultiOpen accountMultiLabel sameLabelShareCache allowNewTab ' +
  'checkUpdate currentVersion windowEdgeHide appNeedAddAccessibility windowEdgeHideTip supportMainScreen ' +
  'extraExtraSmall extraSmall small standardSize medium large extraLarge iconSize iconWidth background restart ' +
  'autoBackup backupFolder backupInterval every1hour everysixhours every1day every1week every1month ' +
  'shortcutInUse autoBackupFailed updateFailed updateCheckFailed ' +
  'lastGroupMissing groupNotFound startWithSystemFailed shortcutNeedsModifier shortcutKeyNotSupported exportFailed ' +
  'importFailed importInvalidFile importBadLink importScriptsTitle importScriptsConfirm importWithScripts ' +
  'importWithoutScripts importChangedWebapps groupSaveFailed';

type I18nModule = typeof import('./i18n');

// A page start with a given system language and stored choice: a fresh module, as a new page has.
async function startPage(systemLanguage: string, stored: string | null): Promise<I18nModule> {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(systemLanguage);
  localStorage.clear();
  if (stored !== null) localStorage.setItem('quenda-language', stored);
  vi.resetModules();
  return import('./i18n');
}

let consoleLog: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleLog = vi.spyOn(console, 'log').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('translation tables', () => {
  it('every one of the nine tables holds the same 135 keys, each with a text', () => {
    expect(Object.keys(tables).sort()).toEqual(['de', 'en', 'fr', 'ja', 'ko', 'ru', 'zh_CN', 'zh_HK', 'zh_TW']);
    expect(Object.keys(tables.en)).toEqual(keys.split(' '));
    for (const [code, table] of Object.entries(tables)) {
      expect(Object.keys(table), code).toEqual(keys.split(' '));
      for (const [key, text] of Object.entries(table)) expect(text.trim(), `${code}.${key}`).not.toBe('');
    }
  });

  it('translates: the other tables are not English copies', () => {
    for (const [code, table] of Object.entries(tables)) {
      if (code === 'en') continue;
      const same = Object.entries(table).filter(([key, text]) => text === tables.en[key as keyof typeof table]);
      // A handful of words are the same in some languages ("Version", "OK", "Link").
      expect(same.length, `${code}: ${same.map(([key]) => key).join(', ')}`).toBeLessThan(8);
    }
  });

  it('names the support address of the build in promoteAppReward in every language', () => {
    for (const table of Object.values(tables)) expect(table.promoteAppReward).toContain(buildSettings.supportEmail);
  });
});

describe('start-up language', () => {
  it('takes English for a German system and writes the change line', async () => {
    const { applyStartupLanguage, i18n } = await startPage('de-DE', null);
    expect(applyStartupLanguage()).toBe('en');
    expect(i18n.language).toBe('en');
    expect(i18n.t('checkUrl')).toBe('Check URL or network');
    expect(consoleLog).toHaveBeenCalledWith('【变更】lang', 'en');
  });

  it('takes simplified Chinese for any Chinese system language, also zh-TW', async () => {
    const { applyStartupLanguage, i18n } = await startPage('zh-TW', null);
    expect(applyStartupLanguage()).toBe('zh_CN');
    expect(i18n.t('settings')).toBe('设置');
  });

  it('uses a stored zh_HK although the language list does not offer it', async () => {
    const { applyStartupLanguage, i18n } = await startPage('en-US', '"zh_HK"');
    expect(applyStartupLanguage()).toBe('zh_HK');
    expect(i18n.t('settings')).toBe(tables.zh_HK.settings);
    expect(widgetLocaleCode('zh_HK')).toBe('zh-TW');
    expect(languageList.map((entry) => entry.value)).not.toContain('zh_HK');
  });

  it.each([
    ['""', 'en'],
    ['"fr"', 'fr'],
    ['fr', 'fr'],
  ])('stored text %s starts in %s', async (stored, code) => {
    const { applyStartupLanguage } = await startPage('en-GB', stored);
    expect(applyStartupLanguage()).toBe(code);
  });
});

describe('lookup', () => {
  it('falls back to the default language, then to the key itself', async () => {
    const { applyStartupLanguage, i18n } = await startPage('zh-CN', '"xx"');
    applyStartupLanguage();
    expect(i18n.language).toBe('xx');
    expect(i18n.t('settings')).toBe('设置');
    expect(i18n.t('noSuchKey')).toBe('noSuchKey');
  });

  it('shows a user group name that is a text key translated and any other name unchanged', async () => {
    const { applyStartupLanguage, i18n } = await startPage('en-US', null);
    applyStartupLanguage();
    expect(i18n.t('settings')).toBe('Settings');
    for (const name of ['Work: mail.google', 'a.b.c', 'x::y', '{{search}}']) expect(i18n.t(name)).toBe(name);
  });

  it('switches at once when the user picks a language, and stores it for the next start', async () => {
    const { changeInterfaceLanguage, i18n } = await startPage('en-US', null);
    changeInterfaceLanguage('ja');
    expect(i18n.t('settings')).toBe('設定');
    expect(localStorage.getItem('quenda-language')).toBe('"ja"');
  });
});

describe('widget-kit locale', () => {
  it.each([
    ['zh_CN', 'zh-CN', 'zh-cn'],
    ['zh_TW', 'zh-TW', 'zh-tw'],
    ['zh_HK', 'zh-TW', 'zh-tw'],
    ['fr', 'fr', 'fr'],
    ['ja', 'ja-JP', 'ja'],
    ['ko', 'ko-KR', 'ko'],
    ['ru', 'ru-RU', 'ru'],
    ['de', 'de', 'de'],
    ['en', 'en-GB', 'en-gb'],
    ['xx', 'en-GB', 'en-gb'],
  ])('%s maps to %s', (language, code, kitLocale) => {
    expect(widgetLocaleCode(language)).toBe(code);
    expect(widgetLocaleFor(language).locale).toBe(kitLocale);
  });
});
