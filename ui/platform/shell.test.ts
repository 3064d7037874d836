import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { open } from './shell';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
});
afterEach(() => fake.remove());

describe('shell', () => {
  it('sends the address as it is and passes a refusal on', async () => {
    fake.on('shell:open', ({ path }) => {
      if (!String(path).startsWith('http')) throw `refused to open "${path}": not an address`;
      return null;
    });
    await open('https://example.com/?q=a b');
    expect(fake.calls[0]).toEqual({ command: 'shell:open', args: { path: 'https://example.com/?q=a b' } });
    await expect(open('/usr/bin/xterm')).rejects.toBe('refused to open "/usr/bin/xterm": not an address');
  });
});
