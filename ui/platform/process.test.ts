import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { exit, relaunch } from './process';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('process', () => {
  it('exits with the given code, 0 by default, and relaunches', async () => {
    fake.on('process:exit', () => null);
    fake.on('process:restart', () => null);
    await exit(3);
    await exit();
    await relaunch();
    expect(fake.calls).toEqual([
      { command: 'process:exit', args: { code: 3 } },
      { command: 'process:exit', args: { code: 0 } },
      { command: 'process:restart', args: {} },
    ]);
  });
});
