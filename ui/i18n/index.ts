export { applyStartupLanguage, changeInterfaceLanguage, i18n, startupLanguage } from './i18n';
export { languageList, type LanguageOption } from './languageList';
export { languageStorageKey, systemDefaultLanguage } from './systemLanguage';
export { tables, type LanguageCode, type TextKey, type TranslationTable } from './tables';
export { storedWidgetLocale, widgetLocaleCode, widgetLocaleFor, type WidgetLocaleCode } from './widgetLocale';
