// The style variables of the home screen's wallpaper layer, made from the stored settings:
//   --bg               the built-in wallpaper, url("..."), over the program's own copy of it
//                      (a second layer that shows whenever the image server does not answer)
//   --custom-bg        a custom wallpaper image, url("..."), or removed
//   --custom-bg-color  a custom wallpaper colour, or removed
//   --opacity          the opacity of the page (and again of the wallpaper layer)
//   --blur             the wallpaper's blur filter, blur(<0 to 5>px)
// Addresses go into a quoted CSS string with every quote, backslash and line break escaped, so an
// address that holds a quote or a parenthesis stays one address and can add nothing to the rule.

import { builtInWallpaperCopy } from './wallpapers';

// A CSS string literal holding the text as it is.
export function cssString(text: string): string {
  let quoted = '"';
  for (const char of text) {
    const code = char.codePointAt(0)!;
    if (char === '"' || char === '\\') quoted += `\\${char}`;
    // Control characters (line breaks above all) cannot stand in a string: hex escape, and a
    // space that ends the escape.
    else if (code < 0x20 || code === 0x7f) quoted += `\\${code.toString(16)} `;
    else quoted += char;
  }
  return `${quoted}"`;
}

export function cssUrl(address: string): string {
  return `url(${cssString(address)})`;
}

// A custom wallpaper is an image when its text begins with "http", any other non-empty text is a
// colour, and the empty text is none.
export function customWallpaper(text: string): { image: string | null; color: string | null } {
  if (text === '') return { image: null, color: null };
  if (text.startsWith('http')) return { image: cssUrl(text), color: null };
  return { image: null, color: text };
}

// The strongest blur (1) is 5 pixels.
export function blurFilter(blur: number): string {
  return `blur(${blur * 5}px)`;
}

function setOrRemove(style: CSSStyleDeclaration, name: string, value: string | null): void {
  if (value === null) style.removeProperty(name);
  else style.setProperty(name, value);
}

export function applyWallpaper(style: CSSStyleDeclaration, address: string): void {
  const copy = builtInWallpaperCopy(address);
  style.setProperty('--bg', copy === null ? cssUrl(address) : `${cssUrl(address)}, ${cssUrl(copy)}`);
}

export function applyCustomWallpaper(style: CSSStyleDeclaration, text: string): void {
  const { image, color } = customWallpaper(text);
  setOrRemove(style, '--custom-bg', image);
  setOrRemove(style, '--custom-bg-color', color);
}

export function applyOpacity(style: CSSStyleDeclaration, opacity: number): void {
  style.setProperty('--opacity', String(opacity));
}

export function applyBlur(style: CSSStyleDeclaration, blur: number): void {
  style.setProperty('--blur', blurFilter(blur));
}
