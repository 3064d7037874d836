// The widget kit's own texts (date pickers, empty states, ...) in the stored interface language.
// The home screen picks this once when it first renders; a later language change reaches the
// widget kit at the next load of the page.
import type { Locale } from 'antd/es/locale';
import deDE from 'antd/es/locale/de_DE';
import enGB from 'antd/es/locale/en_GB';
import fr from 'antd/es/locale/fr_FR';
import jaJP from 'antd/es/locale/ja_JP';
import koKR from 'antd/es/locale/ko_KR';
import ruRU from 'antd/es/locale/ru_RU';
import zhCN from 'antd/es/locale/zh_CN';
import zhTW from 'antd/es/locale/zh_TW';
import { readLocalState } from '../base/localState';
import { languageStorageKey, systemDefaultLanguage } from './systemLanguage';

export type WidgetLocaleCode = 'zh-CN' | 'zh-TW' | 'fr' | 'ja-JP' | 'ko-KR' | 'ru-RU' | 'de' | 'en-GB';

const localesByCode: Record<WidgetLocaleCode, Locale> = {
  'zh-CN': zhCN,
  'zh-TW': zhTW,
  fr,
  'ja-JP': jaJP,
  'ko-KR': koKR,
  'ru-RU': ruRU,
  de: deDE,
  'en-GB': enGB,
};

export function widgetLocaleCode(language: unknown): WidgetLocaleCode {
  switch (language) {
    case 'zh_CN':
      return 'zh-CN';
    case 'zh_TW':
    case 'zh_HK':
      return 'zh-TW';
    case 'fr':
      return 'fr';
    case 'ja':
      return 'ja-JP';
    case 'ko':
      return 'ko-KR';
    case 'ru':
      return 'ru-RU';
    case 'de':
      return 'de';
    default:
      return 'en-GB';
  }
}

export function widgetLocaleFor(language: unknown): Locale {
  return localesByCode[widgetLocaleCode(language)];
}

// The locale for the stored language (the system default when none is stored, which is then
// stored, as every reader of the language setting does).
export function storedWidgetLocale(): Locale {
  return widgetLocaleFor(readLocalState<unknown>(languageStorageKey, systemDefaultLanguage()));
}
