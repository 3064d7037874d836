// The page's translation instance, set up when this module is first imported, before anything
// renders. Components look up through the provider's `t`; plain modules through `i18n.t`.
//
// Lookup: the current language's table, then the system default language's table, then the key
// itself. Keys are taken whole (no namespace or nesting separators), because the board also
// looks up user-given group names, which may hold ":" or ".", and those must show unchanged.
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { writeLocalState } from '../base/localState';
import { tables } from './tables';
import { reportStartupLanguage, startupLanguage } from './startupLanguage';
import { languageStorageKey, systemDefaultLanguage } from './systemLanguage';

export { startupLanguage };

const resources = Object.fromEntries(
  Object.entries(tables).map(([code, table]) => [code, { translation: table }]),
);

export const i18n = i18next.createInstance();

const initialLanguage = systemDefaultLanguage();
void i18n.use(initReactI18next).init({
  resources,
  lng: initialLanguage,
  fallbackLng: initialLanguage,
  // The texts go into React elements, which escape them already.
  interpolation: { escapeValue: false },
  keySeparator: false,
  nsSeparator: false,
  returnNull: false,
  // The tables are in the bundle: set up synchronously, so the first render has its texts.
  initAsync: false,
});

// Switches the page to its start-up language; run once at the page's start.
export function applyStartupLanguage(): string {
  const code = startupLanguage();
  void i18n.changeLanguage(code);
  reportStartupLanguage(code);
  return code;
}

// A language picked by the user: stored for every page's next start, and switched in this page
// at once (the other open pages keep theirs until they load again).
export function changeInterfaceLanguage(code: string): void {
  writeLocalState(languageStorageKey, code);
  void i18n.changeLanguage(code);
}
