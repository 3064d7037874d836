import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { captureConsole } from '../testing/consoleLines';
import { fakeGlobalShortcuts, type FakeGlobalShortcuts } from '../testing/fakeGlobalShortcuts';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { renderHook } from '../testing/renderHook';
import type { ShortcutForm } from './useShortcutService';

let platform: FakePlatform;
let shortcuts: FakeGlobalShortcuts;
let store: Map<string, unknown>;

// The widget kit takes a while to load the first time.
beforeAll(() => import('./useShortcutService'), 60_000);

beforeEach(() => {
  vi.resetModules();
  store = new Map<string, unknown>([['bossKey', '⌥+F'], ['toggleWebappsKey', '']]);
  platform = installFakePlatform(new Map([['.quenda.bin', store]]));
  shortcuts = fakeGlobalShortcuts(platform.bridge);
  captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  platform.bridge.remove();
});

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 300)));

describe('useShortcutService', () => {
  it('the home screen instance reads, writes missing defaults and registers once it mounts', async () => {
    const { useShortcutService } = await import('./useShortcutService');
    const hook = renderHook(() => useShortcutService());
    await settle();
    expect(hook.current().slots.bossKey.text).toBe('⌥+F');
    expect(hook.current().slots.toggleWebappsKey.text).toBe('');
    expect(hook.current().localKeyRef.current).toMatchObject({ toggleMainWindowKey: 'Alt+H', onlyHiddenAllWindowKey: 'Alt+D' });
    expect(Array.from(shortcuts.held.keys())).toEqual(['Option+F', 'Alt+H', 'Alt+D']);
    hook.unmount();
  });

  it('the settings sheet instance fills its form, registers nothing until a text is set, and shows a refusal', async () => {
    const { useShortcutService } = await import('./useShortcutService');
    const { message } = await import('antd');
    const warned = vi.spyOn(message, 'warning').mockImplementation(() => (() => undefined) as never);
    const fields: Record<string, string> = {};
    const form: ShortcutForm = { setFieldsValue: (values) => Object.assign(fields, values) };
    const hook = renderHook(() => useShortcutService({ defaultInit: false, formRef: { current: form } }));
    await settle();
    expect(fields).toEqual({ bossKey: '⌥+F', toggleMainWindowKey: 'Alt+H', onlyHiddenAllWindowKey: 'Alt+D', toggleWebappsKey: '' });
    expect(platform.commands().filter((c) => c.startsWith('global-shortcut:'))).toEqual([]);

    // The recorder shows what was pressed; the service puts the slot's own text back.
    fields.toggleWebappsKey = 'Alt+F';
    await act(async () => void (await hook.current().slots.toggleWebappsKey.set('Alt+F')));
    expect(warned).toHaveBeenCalledWith('This shortcut is already used by another action');
    expect(fields.toggleWebappsKey).toBe('');
    expect(store.get('toggleWebappsKey')).toBe('');

    await act(async () => void (await hook.current().slots.toggleWebappsKey.set('Alt+W')));
    await settle();
    expect(hook.current().slots.toggleWebappsKey.text).toBe('Alt+W');
    expect(Array.from(shortcuts.held.keys())).toEqual(['Option+F', 'Alt+H', 'Alt+D', 'Alt+W']);
    hook.unmount();
  });
});
