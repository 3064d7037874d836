import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { clear, writeText } from './clipboard';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
  fake.on('clipboard:write_text', () => null);
  fake.on('clipboard:clear', () => null);
});
afterEach(() => fake.remove());

describe('clipboard', () => {
  it('sends the text as the plug-in reads it, and clears', async () => {
    await writeText('https://example.com/?q=搜索');
    await clear();
    expect(fake.calls).toEqual([
      { command: 'clipboard:write_text', args: { text: 'https://example.com/?q=搜索' } },
      { command: 'clipboard:clear', args: {} },
    ]);
  });
});
