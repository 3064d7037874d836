import { afterEach, describe, expect, it } from 'vitest';
import { applyBlur, applyCustomWallpaper, applyWallpaper, blurFilter, cssUrl, customWallpaper } from './backgroundStyle';

describe('wallpaper addresses in the style', () => {
  it.each([
    ['https://img.example/bg.jpg', 'url("https://img.example/bg.jpg")'],
    ['https://img.example/a"b.jpg', 'url("https://img.example/a\\"b.jpg")'],
    ['https://img.example/a\\b.jpg', 'url("https://img.example/a\\\\b.jpg")'],
    ['https://img.example/x.png"); } body { display: none', 'url("https://img.example/x.png\\"); } body { display: none")'],
    ['https://img.example/(1).jpg', 'url("https://img.example/(1).jpg")'],
    ['https://img.example/a\nb', 'url("https://img.example/a\\a b")'],
  ])('%j becomes one quoted address', (address, expected) => {
    expect(cssUrl(address)).toBe(expected);
  });
});

describe('built-in wallpaper', () => {
  const style = document.body.style;
  afterEach(() => (style.cssText = ''));

  // The image server's wallpaper lies over the program's own copy, which shows when the server
  // does not answer.
  it.each([
    ['https://img.example/quenda-bg-1.jpg', 'url("https://img.example/quenda-bg-1.jpg"), url("/quenda-bg-1.png")'],
    ['https://old-images.example/quenda-bg-4.jpg', 'url("https://old-images.example/quenda-bg-4.jpg"), url("/quenda-bg-4.png")'],
    ['https://img.example/quenda-bg-5.jpg', 'url("https://img.example/quenda-bg-5.jpg")'],
    ['https://img.example/holiday.jpg', 'url("https://img.example/holiday.jpg")'],
  ])('%j is drawn as %s', (address, expected) => {
    applyWallpaper(style, address);
    expect(style.getPropertyValue('--bg')).toBe(expected);
  });
});

describe('custom wallpaper', () => {
  const style = document.body.style;
  afterEach(() => style.cssText = '');

  it.each([
    ['https://img.example/mine.jpg', { image: 'url("https://img.example/mine.jpg")', color: null }],
    ['#00000080', { image: null, color: '#00000080' }],
    ['rebeccapurple', { image: null, color: 'rebeccapurple' }],
    ['', { image: null, color: null }],
  ])('%j is %j', (text, expected) => {
    expect(customWallpaper(text)).toEqual(expected);
  });

  it('swaps the image and the colour variables, and clears both for the empty text', () => {
    applyCustomWallpaper(style, 'https://img.example/mine.jpg');
    expect(style.getPropertyValue('--custom-bg')).toBe('url("https://img.example/mine.jpg")');
    applyCustomWallpaper(style, '#00000080');
    expect(style.getPropertyValue('--custom-bg')).toBe('');
    expect(style.getPropertyValue('--custom-bg-color')).toBe('#00000080');
    applyCustomWallpaper(style, '');
    expect(style.getPropertyValue('--custom-bg-color')).toBe('');
  });

  it('blurs by at most 5 pixels, and by none at 0', () => {
    expect(blurFilter(1)).toBe('blur(5px)');
    expect(blurFilter(0.5)).toBe('blur(2.5px)');
    applyBlur(style, 0);
    expect(style.getPropertyValue('--blur')).toBe('blur(0px)');
  });
});
