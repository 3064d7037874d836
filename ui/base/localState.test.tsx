import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Webapp } from '../data/types';
import { installFakeBridge } from '../testing/fakeBridge';
import { renderHook } from '../testing/renderHook';
import { readLocalState, writeLocalState } from './localState';
import { useLocalStorageState } from './useLocalStorageState';
import { useWindowRecord } from '../data/useWindowRecord';

// What another page of the origin does: change the storage area, after which the browser fires
// a storage event in every other page.
function changeFromAnotherPage(key: string, text: string | null) {
  const oldValue = localStorage.getItem(key);
  if (text === null) localStorage.removeItem(key);
  else localStorage.setItem(key, text);
  act(() => {
    window.dispatchEvent(new StorageEvent('storage', { key, oldValue, newValue: text, storageArea: localStorage }));
  });
}

const webapp: Webapp = { label: 'google', title: 'Google', url: 'https://www.google.com/', opacity: 1 };

beforeEach(() => localStorage.clear());
afterEach(() => localStorage.clear());

describe('local-storage settings', () => {
  it('writes the default as JSON text at the first read of a missing key', () => {
    expect(readLocalState('backupInterval', 3600)).toBe(3600);
    expect(localStorage.getItem('backupInterval')).toBe('3600');
    const hook = renderHook(() => useLocalStorageState('accountMulti', true));
    expect(hook.current()[0]).toBe(true);
    expect(localStorage.getItem('accountMulti')).toBe('true');
    hook.unmount();
  });

  it('reads a text that is not JSON as the default and leaves it alone', () => {
    localStorage.setItem('backupDir', 'C:\\not json');
    const hook = renderHook(() => useLocalStorageState('backupDir', ''));
    expect(hook.current()[0]).toBe('');
    expect(localStorage.getItem('backupDir')).toBe('C:\\not json');
    hook.unmount();
  });

  it('gives every reader in the page the new value at once', () => {
    const first = renderHook(() => useLocalStorageState('windowEdgeHideSingle', false));
    const second = renderHook(() => useLocalStorageState('windowEdgeHideSingle', false));
    act(() => first.current()[1](true));
    expect(second.current()[0]).toBe(true);
    act(() => second.current()[1]((previous) => !previous));
    expect(first.current()[0]).toBe(false);
    expect(localStorage.getItem('windowEdgeHideSingle')).toBe('false');
    // A write made outside any component (the apps store's mirror) reaches them too.
    act(() => writeLocalState('windowEdgeHideSingle', true));
    expect(first.current()[0]).toBe(true);
    first.unmount();
    second.unmount();
  });

  it('follows changes made by another page through the storage event', () => {
    const reader = renderHook(() => useLocalStorageState('theme', 'light'));
    changeFromAnotherPage('theme', '"dark"');
    expect(reader.current()[0]).toBe('dark');
    // A cleared storage area (key null) is read again too.
    localStorage.clear();
    act(() => window.dispatchEvent(new StorageEvent('storage', { key: null })));
    expect(reader.current()[0]).toBe('light');
    reader.unmount();
  });

  it('keeps the same object while the text is unchanged', () => {
    localStorage.setItem('rowGroups', '{"search":"O"}');
    const reader = renderHook(() => useLocalStorageState<Record<string, string>>('rowGroups', {}));
    const before = reader.current()[0];
    act(() => window.dispatchEvent(new StorageEvent('storage', { key: 'rowGroups' })));
    expect(reader.current()[0]).toBe(before);
    reader.unmount();
  });
});

describe('window record reader', () => {
  it('shows a toolbar null until the main page mirrors its record, then the record', () => {
    const toolbar = renderHook(() => useWindowRecord('qd-search-google'));
    expect(toolbar.current().webapp).toBeNull();
    expect(localStorage.getItem('qd-search-google')).toBe('null');
    changeFromAnotherPage('qd-search-google', JSON.stringify(webapp));
    expect(toolbar.current().webapp).toEqual(webapp);
    expect(toolbar.current().webappRef.current).toEqual(webapp);
    toolbar.unmount();
  });

  it('keeps the last record in webappRef when the mirror turns null or unreadable', () => {
    localStorage.setItem('qd-tool-notion', JSON.stringify(webapp));
    const reader = renderHook(() => useWindowRecord('qd-tool-notion'));
    changeFromAnotherPage('qd-tool-notion', '{broken');
    expect(reader.current().webapp).toBeNull();
    expect(reader.current().webappRef.current).toEqual(webapp);
    reader.unmount();
  });

  it('without a key reads the record under the label of its own window', () => {
    localStorage.setItem('qd-tool-notion', JSON.stringify(webapp));
    const bridge = installFakeBridge();
    Object.assign(window.__QUENDA__!, { metadata: { currentWindow: { label: 'qd-tool-notion' } } });
    const toolbar = renderHook(() => useWindowRecord());
    expect(toolbar.current().webapp).toEqual(webapp);
    toolbar.unmount();
    bridge.remove();
  });

  it('setWebapp stores JSON text and updates the other readers of the page', () => {
    const tile = renderHook(() => useWindowRecord('qd-game-2048'));
    const editor = renderHook(() => useWindowRecord('qd-game-2048'));
    act(() => editor.current().setWebapp({ ...webapp, label: '2048' }));
    expect(tile.current().webapp?.label).toBe('2048');
    expect(JSON.parse(localStorage.getItem('qd-game-2048')!)).toMatchObject({ label: '2048' });
    tile.unmount();
    editor.unmount();
  });
});
