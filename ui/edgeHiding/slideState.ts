// Where a page keeps its window's edge state: in its own session storage, which survives a
// reload of the page and ends with the web view. Values are JSON text.
//   "qd-slide-store-<label>"      the window's SlideState
//   "qd-slide-store-left-label"   the labels docked at the left edge (at most this page's own)
//   "qd-slide-store-right-label"  the same for the right edge
// `sliding` is set from the first step of a slide out until the window is brought back (or is
// found away from the edges): while it is set, the window's position is the edge hider's, not
// the user's, and the toolbar's position keeper stores none of it.
import { currentWindowLabel } from '../platform/window';

export interface SlideState {
  isLeft?: boolean;
  isRight?: boolean;
  // Logical pixels, as last classified.
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  sliding?: boolean;
}

export const slideStoreKey = 'qd-slide-store';
export const leftLabelsKey = `${slideStoreKey}-left-label`;
export const rightLabelsKey = `${slideStoreKey}-right-label`;

export function slideStateKey(label: string): string {
  return `${slideStoreKey}-${label}`;
}

function area(): Storage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : window.sessionStorage;
  } catch {
    return undefined;
  }
}

function readJson(key: string): unknown {
  const text = area()?.getItem(key) ?? null;
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

function writeJson(key: string, value: unknown): void {
  try {
    area()?.setItem(key, JSON.stringify(value));
  } catch (error) {
    console.error('【slide-store】', key, error);
  }
}

// Writes "{}" and "[]" where nothing is stored yet, as each page does when it starts.
export function initSlideStore(label: string): void {
  const storage = area();
  if (!storage) return;
  if (storage.getItem(slideStateKey(label)) === null) writeJson(slideStateKey(label), {});
  for (const key of [leftLabelsKey, rightLabelsKey]) if (storage.getItem(key) === null) writeJson(key, []);
}

// The window's state: {} when missing, null when the stored text is not a JSON object.
export function readSlideState(label: string): SlideState | null {
  const value = readJson(slideStateKey(label));
  if (value === undefined) return {};
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as SlideState) : null;
}

export function writeSlideState(label: string, state: SlideState): void {
  writeJson(slideStateKey(label), state);
}

export function readDockedLabels(key: string): string[] {
  const value = readJson(key);
  return Array.isArray(value) ? value.filter((label): label is string => typeof label === 'string') : [];
}

export function writeDockedLabels(key: string, labels: string[]): void {
  writeJson(key, labels);
}

// Whether the edge hider has the window slid out, or is sliding it: its position is not one to
// keep. Without a label, the page's own window.
export function isWindowSliding(label: string = currentWindowLabel()): boolean {
  return readSlideState(label)?.sliding === true;
}
