import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { clear, readImage, readText, writeHtml, writeImage, writeText } from './clipboard';
import { installFakeBridge, type FakeBridge } from './fakeBridge';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
  // A clipboard that keeps what crosses the bridge, as the plug-in does.
  let held: { text?: string | null; image?: unknown } = {};
  fake.on('clipboard:write_text', ({ text }) => void (held = { text: text as string }));
  fake.on('clipboard:write_html', ({ altText }) => void (held = { text: altText as string | null }));
  fake.on('clipboard:write_image', ({ image }) => void (held = { image }));
  fake.on('clipboard:clear', () => void (held = {}));
  fake.on('clipboard:read_text', () => held.text ?? null);
  fake.on('clipboard:read_image', () => held.image ?? null);
});
afterEach(() => fake.remove());

describe('clipboard', () => {
  it('writes and reads text, and reads nothing from an empty clipboard', async () => {
    expect(await readText()).toBeNull();
    await writeText('https://example.com/?q=搜索');
    expect(await readText()).toBe('https://example.com/?q=搜索');
    await clear();
    expect(await readText()).toBeNull();
    expect(fake.calls[1]).toEqual({ command: 'clipboard:write_text', args: { text: 'https://example.com/?q=搜索' } });
  });

  it('sends HTML with its plain-text alternative, or null for none', async () => {
    await writeHtml('<b>Quenda</b>', 'Quenda');
    expect(await readText()).toBe('Quenda');
    await writeHtml('<b>Quenda</b>');
    expect(fake.calls[2]).toEqual({ command: 'clipboard:write_html', args: { html: '<b>Quenda</b>', altText: null } });
    expect(await readText()).toBeNull();
  });

  it('carries image pixels as Base64 and gives back the same bytes', async () => {
    const rgba = new Uint8Array([255, 0, 0, 255, 0, 128, 0, 127]);
    await writeImage({ width: 2, height: 1, rgba });
    expect(fake.calls[0].args).toEqual({ image: { width: 2, height: 1, rgba: '/wAA/wCAAH8=' } });
    expect(await readImage()).toEqual({ width: 2, height: 1, rgba });
    await clear();
    expect(await readImage()).toBeNull();
  });
});
