import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderHook } from '../../testing/renderHook';
import { useRowLimits } from './useRowLimits';

type RowLimitsModule = typeof import('./useRowLimits');

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function resizeTo(width: number) {
  act(() => {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
    window.dispatchEvent(new Event('resize'));
  });
}

describe('row limits of the board', () => {
  it('come 120 ms after the width is known, and once after a burst of resizes', () => {
    resizeTo(626);
    let tileWidth = 96;
    const hook = renderHook(() => useRowLimits(tileWidth));
    expect(hook.current()).toBeNull();
    act(() => vi.advanceTimersByTime(119));
    expect(hook.current()).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(hook.current()).toEqual({ O: 6, T: 12, M: -1 });

    const rendersBefore = hook.renders();
    for (const width of [700, 800, 1010]) {
      resizeTo(width);
      act(() => vi.advanceTimersByTime(60));
    }
    expect(hook.current()).toEqual({ O: 6, T: 12, M: -1 });
    act(() => vi.advanceTimersByTime(60));
    expect(hook.current()).toEqual({ O: 10, T: 20, M: -1 });
    // Three width changes and one new limit.
    expect(hook.renders() - rendersBefore).toBe(4);

    // A new tile width counts too (the resize only makes the hook read it).
    tileWidth = 40;
    resizeTo(1011);
    act(() => vi.advanceTimersByTime(120));
    expect(hook.current()).toEqual({ O: 24, T: 48, M: -1 });
    hook.unmount();
  });
});

describe('the first row limits on the main page', () => {
  // The module keeps the width it noted at the page's start: each case starts a new page.
  async function newPage(width: number): Promise<RowLimitsModule> {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'performance'] });
    vi.resetModules();
    resizeTo(width);
    const page = await import('./useRowLimits');
    page.noteWidthKnown();
    return page;
  }

  it.each([
    // The home screen renders this long after the page's start; the limits come that much sooner.
    { renderedAfter: 120, waitsAfterRender: 0 },
    { renderedAfter: 400, waitsAfterRender: 0 },
    { renderedAfter: 50, waitsAfterRender: 70 },
  ])('are due 120 ms after the page started: a render $renderedAfter ms in waits $waitsAfterRender ms more', async ({ renderedAfter, waitsAfterRender }) => {
    const page = await newPage(626);
    act(() => vi.advanceTimersByTime(renderedAfter));
    const hook = renderHook(() => page.useRowLimits(96));
    if (waitsAfterRender > 0) {
      expect(hook.current()).toBeNull();
      act(() => vi.advanceTimersByTime(waitsAfterRender - 1));
      expect(hook.current()).toBeNull();
      act(() => vi.advanceTimersByTime(1));
    }
    expect(hook.current()).toEqual({ O: 6, T: 12, M: -1 });
    // No second computation of the same limits follows.
    const renders = hook.renders();
    act(() => vi.advanceTimersByTime(500));
    expect(hook.renders()).toBe(renders);
    hook.unmount();
  });

  it('wait the whole 120 ms again after the width changed, and follow later resizes as before', async () => {
    const page = await newPage(626);
    resizeTo(1010);
    act(() => vi.advanceTimersByTime(300));
    const hook = renderHook(() => page.useRowLimits(96));
    act(() => vi.advanceTimersByTime(119));
    expect(hook.current()).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(hook.current()).toEqual({ O: 10, T: 20, M: -1 });

    resizeTo(626);
    act(() => vi.advanceTimersByTime(119));
    expect(hook.current()).toEqual({ O: 10, T: 20, M: -1 });
    act(() => vi.advanceTimersByTime(1));
    expect(hook.current()).toEqual({ O: 6, T: 12, M: -1 });
    hook.unmount();
  });
});
