// The languages offered in the appearance panel, in the order shown. The Hong Kong table is not
// offered, but a stored "zh_HK" still works everywhere.
export interface LanguageOption {
  label: string;
  value: string;
}

export const languageList: readonly LanguageOption[] = [
  { label: 'English', value: 'en' },
  { label: '简体中文', value: 'zh_CN' },
  { label: '繁體中文', value: 'zh_TW' },
  { label: 'Français', value: 'fr' },
  { label: 'Deutsch', value: 'de' },
  { label: '日本語', value: 'ja' },
  { label: '한국어', value: 'ko' },
  { label: 'русский', value: 'ru' },
];
