import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakePlatform, type FakePlatform } from '../testing/fakePlatform';
import { installFakeWindows, type FakeWindows } from '../testing/fakeWindows';
import { renderHook, type RenderedHook } from '../testing/renderHook';
import { useAutoRefresh } from './useAutoRefresh';

let platform: FakePlatform;
let native: FakeWindows;
let closed = false;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  platform = installFakePlatform();
  native = installFakeWindows(platform.bridge);
  for (const window of ['qd-tool-notes', 'qd-work-notes']) native.contents.set(`${window}_main`, { url: 'https://notes.example/', scripts: [] });
});
afterEach(() => {
  platform.bridge.remove();
  vi.useRealTimers();
});

const reloads = (window: string) => native.contents.get(`${window}_main`)!.scripts.filter((code) => code === 'location.reload()').length;
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe('auto-refresh', () => {
  it('reloads every period once switched on, in every window of the webapp, and stops in all of them', async () => {
    const first = renderHook(() => useAutoRefresh('notes', 'qd-tool-notes_main'));
    const second = renderHook(() => useAutoRefresh('notes', 'qd-work-notes_main'));
    expect(JSON.parse(localStorage.getItem('notes_autorefresh')!)).toEqual({ enable: false, seconds: 30 });
    await act(async () => first.current().changeSeconds(6));
    await act(async () => first.current().play());
    expect(JSON.parse(localStorage.getItem('notes_autorefresh')!)).toEqual({ enable: true, seconds: 6 });
    await advance(5999);
    expect([reloads('qd-tool-notes'), reloads('qd-work-notes')]).toEqual([0, 0]);
    await advance(1);
    await advance(6000);
    expect([reloads('qd-tool-notes'), reloads('qd-work-notes')]).toEqual([2, 2]);
    // A change of the period while running waits for the next start.
    await act(async () => first.current().changeSeconds(60));
    await advance(6000);
    expect(reloads('qd-tool-notes')).toBe(3);
    await act(async () => second.current().pause());
    await advance(120_000);
    expect([reloads('qd-tool-notes'), reloads('qd-work-notes')]).toEqual([3, 3]);
    expect(JSON.parse(localStorage.getItem('notes_autorefresh')!)).toEqual({ enable: false, seconds: 60 });
    first.unmount();
    second.unmount();
  });

  it('stops when another page stores the setting switched off', async () => {
    localStorage.setItem('notes_autorefresh', JSON.stringify({ enable: true, seconds: 10 }));
    const hook = renderHook(() => useAutoRefresh('notes', 'qd-tool-notes_main'));
    await advance(10_000);
    expect(reloads('qd-tool-notes')).toBe(1);
    await act(async () => {
      localStorage.setItem('notes_autorefresh', JSON.stringify({ enable: false, seconds: 10 }));
      window.dispatchEvent(new StorageEvent('storage', { key: 'notes_autorefresh' }));
    });
    await advance(60_000);
    expect(reloads('qd-tool-notes')).toBe(1);
    hook.unmount();
  });

  it.each<[number, number]>([
    [0, 30_000],
    [1, 5_000],
    [-4, 5_000],
    [7 * 24 * 3600, 24 * 3600_000],
  ])('with %d seconds stored, reloads after %d ms', async (seconds, period) => {
    localStorage.setItem('notes_autorefresh', JSON.stringify({ enable: true, seconds }));
    const hook = renderHook(() => useAutoRefresh('notes', 'qd-tool-notes_main'));
    await advance(period - 1);
    expect(reloads('qd-tool-notes')).toBe(0);
    await advance(1);
    expect(reloads('qd-tool-notes')).toBe(1);
    hook.unmount();
  });

  // The reload is handed over and its answer has not come back when the run ends: the answer
  // must not start the next reload.
  it.each<[string, (hook: RenderedHook<ReturnType<typeof useAutoRefresh>>) => Promise<void> | void]>([
    ['Pause in this window', (hook) => act(async () => hook.current().pause())],
    [
      'the setting switched off in another window',
      () =>
        act(async () => {
          localStorage.setItem('notes_autorefresh', JSON.stringify({ enable: false, seconds: 5 }));
          window.dispatchEvent(new StorageEvent('storage', { key: 'notes_autorefresh' }));
        }),
    ],
    ['the window closing', (hook) => void (closed = true, hook.unmount())],
  ])('stays stopped after %s while a reload is under way', async (_case, stop) => {
    closed = false;
    localStorage.setItem('notes_autorefresh', JSON.stringify({ enable: true, seconds: 5 }));
    const answers: (() => void)[] = [];
    platform.bridge.on('run_eval', (a) => {
      native.contents.get(String(a.label))!.scripts.push(String(a.code));
      return new Promise<void>((resolve) => answers.push(resolve));
    });
    const hook = renderHook(() => useAutoRefresh('notes', 'qd-tool-notes_main'));
    await advance(5_000);
    expect(answers).toHaveLength(1);
    await stop(hook);
    await act(async () => answers.forEach((answer) => answer()));
    await advance(60_000);
    expect(reloads('qd-tool-notes')).toBe(1);
    if (!closed) hook.unmount();
  });

  it('ends the reloads when the web view is gone, until switched on again', async () => {
    localStorage.setItem('notes_autorefresh', JSON.stringify({ enable: true, seconds: 5 }));
    const hook = renderHook(() => useAutoRefresh('notes', 'qd-tool-notes_main'));
    platform.failWith('run_eval', 'webview not found: qd-tool-notes_main');
    await advance(5_000);
    platform.bridge.on('run_eval', (a) => void native.contents.get(String(a.label))!.scripts.push(String(a.code)));
    await advance(30_000);
    expect(reloads('qd-tool-notes')).toBe(0);
    hook.unmount();
  });
});
