import { afterEach, describe, expect, it, vi } from 'vitest';
import { logger } from './logger';

afterEach(() => vi.restoreAllMocks());

describe('logger', () => {
  it.each([
    ['info', 'info', '【Quenda-info】'],
    ['warn', 'warn', '【Quenda-warn】'],
    ['log', 'log', '【Quenda-log】'],
    // Errors go through the plain log channel, not the console's error channel.
    ['error', 'log', '【Quenda-error】'],
  ] as const)('%s writes through console.%s with its prefix first', (level, channel, prefix) => {
    const spies = {
      info: vi.spyOn(console, 'info').mockImplementation(() => undefined),
      warn: vi.spyOn(console, 'warn').mockImplementation(() => undefined),
      log: vi.spyOn(console, 'log').mockImplementation(() => undefined),
      error: vi.spyOn(console, 'error').mockImplementation(() => undefined),
    };
    const record = { groups: [] };
    logger[level]('【APP】tag', record, 3);
    for (const [name, spy] of Object.entries(spies)) {
      expect(spy).toHaveBeenCalledTimes(name === channel ? 1 : 0);
    }
    // The caller's values follow unchanged: the same object, not a serialised copy.
    expect(spies[channel].mock.calls[0]).toEqual([prefix, '【APP】tag', record, 3]);
    expect(spies[channel].mock.calls[0][2]).toBe(record);
  });
});
