import { afterEach, describe, expect, it, vi } from 'vitest';
import { leadingDebounce } from './debounce';

afterEach(() => vi.useRealTimers());

describe('leading-edge debounce', () => {
  // Calls at these times (ms); which of them run. A call is dropped while the previous call, run
  // or dropped, came less than 200 ms before it: a steady stream runs only its first.
  it.each([
    [[0, 100, 250, 500], [0, 500]],
    [[0, 199, 398, 597, 800], [0, 800]],
    [[0, 200, 400], [0, 200, 400]],
    [[50], [50]],
  ])('calls at %j run at %j', (times, ran) => {
    vi.useFakeTimers({ now: 10_000 });
    const runs: number[] = [];
    const debounced = leadingDebounce((at: number) => runs.push(at), 200);
    let now = 0;
    for (const at of times) {
      vi.advanceTimersByTime(at - now);
      now = at;
      debounced(at);
    }
    expect(runs).toEqual(ran);
  });
});
