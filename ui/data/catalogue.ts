// The website catalogue: downloaded from the download server through the HTTP plug-in, or taken
// from the built-in copy when the download fails or is not a JSON list; then narrowed to the
// interface language. Only the catalogue's own fields are kept from a downloaded entry, so the
// server can put no script (or anything else) onto the board, and the entries pass the checks of
// an import, so only http(s) links with labels of their own reach the board.
import { useCallback, useRef } from 'react';
import { parseJsonText } from '../base/jsonText';
import { readLocalState } from '../base/localState';
import { logger } from '../base/logger';
import { builtinCatalogueText } from '../builtin';
import { i18n } from '../i18n/i18n';
import { languageStorageKey, systemDefaultLanguage } from '../i18n/systemLanguage';
import { fetch as pluginFetch } from '../platform/http';
import { checkGroups } from './boardCheck';
import { dataFileRequest } from './dataDownload';
import { downloadBase } from './serverSelector';
import type { Group } from './types';

// The fields a catalogue entry may bring; anything else the server sends is left behind.
const entryFields = ['title', 'label', 'size', 'uaType', 'url', 'lang', 'opacity', 'width', 'height'] as const;

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function catalogueEntry(value: unknown): unknown {
  if (!isObject(value)) return value;
  const entry: Record<string, unknown> = {};
  for (const field of entryFields) {
    if (field in value) entry[field] = value[field];
  }
  return entry;
}

// A group as the catalogue writes it; a group without a name or icon is shown by its word.
function catalogueGroup(value: unknown): unknown {
  if (!isObject(value) || typeof value.id !== 'string') return value;
  return {
    id: value.id,
    name: typeof value.name === 'string' ? value.name : value.id,
    icon: typeof value.icon === 'string' ? value.icon : value.id,
    webapps: Array.isArray(value.webapps) ? value.webapps.map(catalogueEntry) : value.webapps,
  };
}

// The catalogue in a JSON text, with only the catalogue's fields, read with the checks of an
// import (data/boardCheck.ts); null when the text is not JSON text of a list (or nests too
// deeply to be read). An entry or group that an import would refuse, or whose label could not
// name a window of its own, is left out; a size or opacity no window can take is left out of its
// entry. What was left out is logged.
export function parseCatalogue(text: string): Group[] | null {
  let value: unknown;
  try {
    value = parseJsonText(text);
  } catch {
    return null;
  }
  if (!Array.isArray(value)) return null;
  const check = checkGroups(value.map(catalogueGroup), { badEntries: 'drop', badNames: 'drop' });
  if (!check.ok) return null;
  if (check.dropped.length > 0 || check.changes.length > 0) {
    logger.warn('【目录检查】', 'catalogue entries left out or changed', check.dropped, check.changes);
  }
  return check.groups;
}

// Narrows the catalogue to a language: with "zh_CN" only the entries marked "zh_CN", with any
// other language every other entry. A group left empty stays in the list.
export function filterCatalogue(groups: Group[], language: unknown): Group[] {
  const chinese = language === 'zh_CN';
  for (const group of groups) {
    group.webapps = group.webapps.filter((webapp) => (webapp.lang === 'zh_CN') === chinese);
  }
  return groups;
}

// The downloaded catalogue, or the reason why there is none.
async function downloadCatalogue(): Promise<{ groups: Group[] } | { failure: unknown }> {
  try {
    const base = await downloadBase();
    // The body counts whatever the status: an error page is simply not a JSON list.
    const response = await pluginFetch(`${base}/quenda-groups.json`, dataFileRequest());
    const groups = parseCatalogue(await response.text());
    return groups ? { groups } : { failure: `status ${response.status}: not a JSON list` };
  } catch (error) {
    return { failure: error };
  }
}

// The catalogue for the interface language. Never fails: at worst the built-in copy.
export async function loadCatalogue(): Promise<Group[]> {
  const downloaded = await downloadCatalogue();
  let groups: Group[];
  if ('groups' in downloaded) {
    groups = downloaded.groups;
  } else {
    logger.error(i18n.t('initGroupsFailed'), downloaded.failure);
    groups = parseCatalogue(builtinCatalogueText) ?? [];
  }
  filterCatalogue(groups, readLocalState<unknown>(languageStorageKey, systemDefaultLanguage()));
  logger.info('【Groups】', groups);
  return groups;
}

// The catalogue loader as components take it: `getGroups` loads the catalogue into `groupsRef`.
export function useCatalogue() {
  const groupsRef = useRef<Group[]>([]);
  const getGroups = useCallback(async () => {
    groupsRef.current = await loadCatalogue();
  }, []);
  return { groupsRef, getGroups };
}
