// The version file and the FAQ file of the download server, with their built-in copies. Each is
// downloaded afresh whenever the settings sheet opens; a download that fails, or whose text is
// not a file of its kind, is replaced by the copy the program carries. Their texts are shown as
// plain text, never as markup.
import { parseJsonText } from '../base/jsonText';
import { logger } from '../base/logger';
import { builtinFaqText, builtinVersionText } from '../builtin';
import { dataFileRequest } from '../data/dataDownload';
import { downloadBase } from '../data/serverSelector';
import { fetch as pluginFetch } from '../platform/http';

// A text in each language, by language code ("zh_CN", "en", ...).
export type LocalTexts = Record<string, string>;

export interface ChangeEntry {
  // The version label, "v1.4.8(20250409)".
  type: string;
  description: LocalTexts;
}

export interface VersionFile {
  version: string;
  date: string;
  changes: ChangeEntry[];
  link?: string;
}

export interface FaqEntry {
  title: LocalTexts;
  description: LocalTexts;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function isLocalTexts(value: unknown): value is LocalTexts {
  return isObject(value) && Object.values(value).every((text) => typeof text === 'string');
}

function parseJson(text: string): unknown {
  try {
    return parseJsonText(text);
  } catch {
    return undefined;
  }
}

export function parseVersionFile(text: string): VersionFile | null {
  const value = parseJson(text);
  if (!isObject(value) || typeof value.version !== 'string' || !Array.isArray(value.changes)) return null;
  const changes = value.changes;
  if (!changes.every((entry) => isObject(entry) && typeof entry.type === 'string' && isLocalTexts(entry.description))) return null;
  return {
    version: value.version,
    date: typeof value.date === 'string' ? value.date : '',
    // Only the fields of a change entry: the rest of what the server sends is no part of it.
    changes: (changes as ChangeEntry[]).map(({ type, description }) => ({ type, description })),
    ...(typeof value.link === 'string' ? { link: value.link } : {}),
  };
}

export function parseFaqFile(text: string): FaqEntry[] | null {
  const value = parseJson(text);
  if (!Array.isArray(value)) return null;
  if (!value.every((entry) => isObject(entry) && isLocalTexts(entry.title) && isLocalTexts(entry.description))) return null;
  return (value as FaqEntry[]).map(({ title, description }) => ({ title, description }));
}

// Downloads `name` from the download base and reads it; the built-in copy when that fails.
async function loadDataFile<T>(name: string, tag: string, builtinText: string, parse: (text: string) => T | null): Promise<T> {
  try {
    const response = await pluginFetch(`${await downloadBase()}/${name}`, dataFileRequest());
    const parsed = parse(await response.text());
    if (parsed !== null) return parsed;
    logger.log(tag, `${name}: status ${response.status}, not a file of its kind; the built-in copy is shown`);
  } catch (error) {
    logger.log(tag, `${name}: the download failed; the built-in copy is shown`, error);
  }
  return parse(builtinText) as T;
}

export function loadVersionFile(): Promise<VersionFile> {
  return loadDataFile('quenda-version.json', '【版本】', builtinVersionText, parseVersionFile);
}

export function loadFaqFile(): Promise<FaqEntry[]> {
  return loadDataFile('quenda-faq.json', '【FAQ】', builtinFaqText, parseFaqFile);
}

// The text for the interface language; where the file has none, the system default language's,
// then the English one, then any.
export function localText(texts: LocalTexts, language: string, fallback: string): string {
  return texts[language] ?? texts[fallback] ?? texts.en ?? Object.values(texts)[0] ?? '';
}
