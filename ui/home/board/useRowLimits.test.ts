import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderHook } from '../../testing/renderHook';
import { useRowLimits } from './useRowLimits';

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
