// The language a page starts in: the stored choice (JSON text of a code; its quotes removed), or
// the system default when nothing usable is stored. A code without a table is still used: its
// lookups fall back to the default language. Kept apart from the translation instance, so a
// toolbar page chooses its language without loading the instance and its nine tables.
import { languageStorageKey, systemDefaultLanguage } from './systemLanguage';

export function startupLanguage(): string {
  let stored: string | null = null;
  try {
    stored = window.localStorage.getItem(languageStorageKey);
  } catch {
    stored = null;
  }
  const code = (stored ?? '').replace(/"/g, '');
  return code === '' ? systemDefaultLanguage() : code;
}

// The console line of every page's start that names its language.
export function reportStartupLanguage(code: string): void {
  console.log('【变更】lang', code);
}
