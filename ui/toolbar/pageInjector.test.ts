import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startPageInjector } from './pageInjector';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// A site's web view whose address the test sets; each poll's sends are kept.
function injector(addresses: (string | Error)[]) {
  const sent: string[] = [];
  const failures: unknown[] = [];
  let index = 0;
  const stop = startPageInjector({
    contentUrl: async () => {
      const next = addresses[Math.min(index++, addresses.length - 1)];
      if (next instanceof Error) throw next;
      return next;
    },
    runLiveOpacity: async () => void sent.push('opacity'),
    inject: async () => void sent.push('page'),
    onFailure: (error) => failures.push(error),
  });
  return { sent, failures, stop, polls: () => index };
}

describe('page injector', () => {
  it('sends the opacity and then the page script on every poll, 250 ms apart, until stopped', async () => {
    const run = injector(['https://site.example/']);
    await vi.advanceTimersByTimeAsync(249);
    expect(run.sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(run.sent).toEqual(['opacity', 'page']);
    await vi.advanceTimersByTimeAsync(500);
    expect(run.sent).toHaveLength(6);
    run.stop();
    await vi.advanceTimersByTimeAsync(2000);
    expect(run.sent).toHaveLength(6);
  });

  it('sends nothing to a page whose address holds "qd=1" anywhere', async () => {
    const run = injector(['https://site.example/?x=aqd=1b', 'https://site.example/?x=aqd=1b', 'https://site.example/next']);
    await vi.advanceTimersByTimeAsync(500);
    expect(run.sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(250);
    expect(run.sent).toEqual(['opacity', 'page']);
    run.stop();
  });

  it('keeps polling after failures, waiting longer each time and 250 ms again once a poll succeeds', async () => {
    const busy = new Error('webview not found');
    const run = injector([busy, busy, busy, 'https://site.example/']);
    await vi.advanceTimersByTimeAsync(250);
    expect(run.polls()).toBe(1);
    // 500 ms, then 1 s, before the next polls.
    await vi.advanceTimersByTimeAsync(499);
    expect(run.polls()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(run.polls()).toBe(2);
    await vi.advanceTimersByTimeAsync(1000);
    expect(run.polls()).toBe(3);
    await vi.advanceTimersByTimeAsync(2000);
    expect(run.sent).toEqual(['opacity', 'page']);
    await vi.advanceTimersByTimeAsync(250);
    expect(run.sent).toHaveLength(4);
    // Told once for the run of failures.
    expect(run.failures).toEqual([busy]);
    run.stop();
  });

  it('waits at most five seconds between polls of a web view that keeps failing', async () => {
    const run = injector([new Error('gone')]);
    await vi.advanceTimersByTimeAsync(250 + 500 + 1000 + 2000 + 4000);
    expect(run.polls()).toBe(5);
    await vi.advanceTimersByTimeAsync(5000);
    expect(run.polls()).toBe(6);
    await vi.advanceTimersByTimeAsync(5000);
    expect(run.polls()).toBe(7);
    run.stop();
  });
});
