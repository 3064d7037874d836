// Settings kept in local storage: one JSON text per key, shared by the main page and every
// toolbar page (one origin, one storage area).
//
// - A key that is missing when first read is written with its default, so that after the first
//   start every setting exists and every page reads the same value.
// - A text that is not JSON reads as the default (and is left as it is).
// - A write reaches every reader of the key in this page at once (the subscribers below) and
//   the readers in the other pages through the storage event, which the browser fires in every
//   other page of the origin.
import { logger } from './logger';

type Listener = () => void;

const listeners = new Map<string, Set<Listener>>();
let storageEventsWatched = false;

function storage(): Storage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : window.localStorage;
  } catch {
    // Storage can be switched off for a page; settings then live only as defaults.
    return undefined;
  }
}

function notify(key: string | null): void {
  const keys = key === null ? Array.from(listeners.keys()) : [key];
  for (const name of keys) {
    for (const listener of Array.from(listeners.get(name) ?? [])) listener();
  }
}

function watchStorageEvents(): void {
  if (storageEventsWatched || typeof window === 'undefined') return;
  storageEventsWatched = true;
  // `key` is null when another page cleared the whole storage area.
  window.addEventListener('storage', (event: StorageEvent) => notify(event.key));
}

// The raw text under the key, after writing the default when the key is missing.
export function readLocalText(key: string, defaultValue: unknown): string | null {
  const area = storage();
  if (!area) return null;
  const text = area.getItem(key);
  if (text !== null) return text;
  const initial = JSON.stringify(defaultValue ?? null);
  try {
    area.setItem(key, initial);
  } catch (error) {
    logger.error('【localStorage】', key, error);
  }
  return initial;
}

// The value of a JSON text, or the default when the text is missing or not JSON.
export function parseLocalText<T>(text: string | null, defaultValue: T): T {
  if (text === null) return defaultValue;
  try {
    return JSON.parse(text) as T;
  } catch {
    return defaultValue;
  }
}

export function readLocalState<T>(key: string, defaultValue: T): T {
  return parseLocalText(readLocalText(key, defaultValue), defaultValue);
}

// Stores the value as JSON text and tells every reader of the key in this page. With
// `unlessSame`, a key that already holds exactly that text is left alone and nobody is told (a
// start of the main page mirrors the whole board, which mostly holds what it held before).
export function writeLocalState(key: string, value: unknown, { unlessSame = false } = {}): void {
  const area = storage();
  if (!area) return;
  const text = JSON.stringify(value === undefined ? null : value);
  try {
    if (unlessSame && area.getItem(key) === text) return;
    area.setItem(key, text);
  } catch (error) {
    // A full storage area: the value is not kept, and the readers keep showing the old one.
    logger.error('【localStorage】', key, error);
    return;
  }
  notify(key);
}

// Calls the listener whenever the key changes, in this page or in another one.
export function subscribeLocalState(key: string, listener: Listener): () => void {
  watchStorageEvents();
  let set = listeners.get(key);
  if (!set) {
    set = new Set();
    listeners.set(key, set);
  }
  set.add(listener);
  return () => {
    set.delete(listener);
    if (set.size === 0) listeners.delete(key);
  };
}
