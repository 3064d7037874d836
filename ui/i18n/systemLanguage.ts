// The language the interface takes when the user has chosen none: simplified Chinese for any
// Chinese system language (also "zh-TW", whose users read the catalogue's Chinese entries), else
// English.
export function systemDefaultLanguage(): 'zh_CN' | 'en' {
  const language = typeof navigator === 'undefined' ? '' : String(navigator.language ?? '');
  return language.includes('zh') ? 'zh_CN' : 'en';
}

// Where the user's choice is kept in local storage, as JSON text of the code.
export const languageStorageKey = 'quenda-language';
