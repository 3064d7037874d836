// The export and backup file: the board's groups exactly as stored, as one JSON object
// `{ "groups": [...] }` written with two-space indentation, UTF-8 without a byte-order mark and
// without a line feed after the closing brace. The general panel's export and the automatic
// backup write it; the import reads it back (see importFile.ts for the checks).
import type { AppsRecord, Group } from './types';

export interface ExportFile {
  groups: Group[];
}

// The file's text for a record; no record gives an empty list of groups.
export function exportFileText(record: AppsRecord | null): string {
  const file: ExportFile = { groups: record?.groups ?? [] };
  return JSON.stringify(file, null, 2);
}

export function exportFileBytes(record: AppsRecord | null): Uint8Array {
  return new TextEncoder().encode(exportFileText(record));
}

// "Quenda_" + the local date + "_" + the local time, both as the locale writes them (the page's
// default locale unless one is given), with every "/" of the date and every ":" of the time
// turned into "-" so that the name is a valid file name: a date written 2025/4/9 and a time
// written 15:05:07 give "Quenda_2025-4-9_15-05-07". Other characters stay as the locale writes
// them.
export function exportFileStem(when: Date = new Date(), locale?: string): string {
  const date = when.toLocaleDateString(locale).replace(/\//g, '-');
  const time = when.toLocaleTimeString(locale).replace(/:/g, '-');
  return `Quenda_${date}_${time}`;
}

// The name an export proposes and a backup writes: the stem followed by ".json".
export function exportFileName(when: Date = new Date(), locale?: string): string {
  return `${exportFileStem(when, locale)}.json`;
}
