// The texts the toolbar shows, in the page's start-up language. A toolbar page loads only the
// table of that language (and the default language's, for a code that has no table of its own)
// instead of all nine with the translation instance; the lookup is the interface's: the
// current language's table, then the default language's, then the key itself. A toolbar keeps
// the language it started in until it is loaded again, so the texts are loaded once a page.
import { useEffect, useState } from 'react';
import type { TextKey, TranslationTable } from '../i18n/locales/en';
import { startupLanguage } from '../i18n/startupLanguage';
import { systemDefaultLanguage } from '../i18n/systemLanguage';

type Lookup = (key: TextKey) => string;

// One module a language, named by its code (locales/fr.ts exports `fr`), each loaded on demand.
const tableModules = import.meta.glob<Record<string, TranslationTable>>('../i18n/locales/*.ts');

async function loadTable(code: string): Promise<TranslationTable | undefined> {
  const load = tableModules[`../i18n/locales/${code}.ts`];
  return load ? (await load())[code] : undefined;
}

export async function loadLookup(code: string): Promise<Lookup> {
  const table = await loadTable(code);
  // Every table holds every key: the default language's is needed only where the code has none.
  const fallback = table ? undefined : await loadTable(systemDefaultLanguage());
  return (key) => table?.[key] ?? fallback?.[key] ?? key;
}

let loading: Promise<Lookup> | undefined;
let current: Lookup | undefined;

// Loads the texts of the start-up language; the page's start waits for it before it renders.
export function loadToolbarTexts(): Promise<Lookup> {
  loading ??= loadLookup(startupLanguage()).then((lookup) => (current = lookup));
  return loading;
}

// A text of the toolbar; empty until the texts have come (only when the page's start did not
// wait for them).
export function useToolbarText(key: TextKey): string {
  const [, setLoaded] = useState(current !== undefined);
  useEffect(() => {
    if (!current) void loadToolbarTexts().then(() => setLoaded(true));
  }, []);
  return current ? current(key) : '';
}
