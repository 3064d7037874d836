// The website catalogue: downloaded from the download server through the HTTP plug-in, or taken
// from the built-in copy when the download fails or is not a JSON list; then narrowed to the
// interface language. Only the catalogue's own fields are kept from a downloaded entry, so the
// server can put no script (or anything else) onto the board.
import { useCallback, useRef } from 'react';
import { parseJsonText } from '../app/jsonText';
import { readLocalState } from '../app/localState';
import { logger } from '../app/logger';
import { builtinCatalogueText } from '../builtin';
import { i18n } from '../i18n/i18n';
import { languageStorageKey, systemDefaultLanguage } from '../i18n/systemLanguage';
import { fetch as pluginFetch } from '../platform/http';
import { dataFileRequest } from './dataDownload';
import { downloadBase } from './serverSelector';
import type { Group, Webapp } from './types';

const textFields = ['title', 'label', 'size', 'uaType', 'url', 'lang'] as const;

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function catalogueEntry(value: unknown): Webapp | null {
  if (!isObject(value) || typeof value.label !== 'string' || typeof value.url !== 'string') return null;
  const entry: Record<string, unknown> = {};
  for (const field of textFields) {
    if (typeof value[field] === 'string') entry[field] = value[field];
  }
  if (typeof value.opacity === 'number') entry.opacity = value.opacity;
  for (const field of ['width', 'height'] as const) {
    const size = value[field];
    if (typeof size === 'number' || typeof size === 'string') entry[field] = size;
  }
  return entry as Webapp;
}

function catalogueGroup(value: unknown): Group | null {
  if (!isObject(value) || typeof value.id !== 'string') return null;
  const webapps = Array.isArray(value.webapps) ? value.webapps : [];
  return {
    id: value.id,
    name: typeof value.name === 'string' ? value.name : value.id,
    icon: typeof value.icon === 'string' ? value.icon : value.id,
    webapps: webapps.map(catalogueEntry).filter((entry): entry is Webapp => entry !== null),
  };
}

// The catalogue in a JSON text, with only the catalogue's fields; null when the text is not JSON
// text of a list (or nests too deeply to be read).
export function parseCatalogue(text: string): Group[] | null {
  let value: unknown;
  try {
    value = parseJsonText(text);
  } catch {
    return null;
  }
  if (!Array.isArray(value)) return null;
  return value.map(catalogueGroup).filter((group): group is Group => group !== null);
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
