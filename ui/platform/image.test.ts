import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64 } from './bytes';
import { installFakeBridge, type FakeBridge } from '../testing/fakeBridge';
import { Image } from './image';

let fake: FakeBridge;
beforeEach(() => {
  fake = installFakeBridge();
  const images = new Map<number, { rgba: string; width: number; height: number }>();
  fake.on('image:new', ({ rgba, width, height }) => {
    images.set(1, { rgba: rgba as string, width: width as number, height: height as number });
    return 1;
  });
  fake.on('image:from_bytes', ({ bytes }) => {
    images.set(2, { rgba: bytes as string, width: 1, height: 1 });
    return 2;
  });
  fake.on('image:rgba', ({ rid }) => images.get(rid as number)!.rgba);
  fake.on('image:size', ({ rid }) => ({ width: images.get(rid as number)!.width, height: images.get(rid as number)!.height }));
});
afterEach(() => fake.remove());

describe('images', () => {
  it('sends pixels and file bytes as Base64 and reads them back as bytes', async () => {
    const pixels = new Uint8Array([255, 0, 0, 255, 0, 255, 0, 128]);
    const image = await Image.new(pixels, 2, 1);
    expect(fake.calls[0].args).toEqual({ rgba: bytesToBase64(pixels), width: 2, height: 1 });
    expect(await image.rgba()).toEqual(pixels);
    expect(await image.size()).toEqual({ width: 2, height: 1 });

    const png = [0x89, 0x50, 0x4e, 0x47];
    const fromFile = await Image.fromBytes(new Uint8Array(png).buffer);
    expect(base64ToBytes(fake.calls.at(-1)!.args.bytes as string)).toEqual(new Uint8Array(png));
    expect(fromFile.rid).toBe(2);
    await Image.fromBytes(png);
    expect(fake.calls.at(-1)!.args.bytes).toBe(bytesToBase64(new Uint8Array(png)));
  });
});
