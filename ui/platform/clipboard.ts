// The clipboard plug-in: the system clipboard, for the application's own pages (remote sites
// cannot reach it). Each write replaces what the clipboard held.
//
// Wire format:
//   clipboard:write_text {text}, clipboard:write_html {html, altText?},
//   clipboard:write_image {image: {width, height, rgba}}, clipboard:clear {} -> null
//   clipboard:read_text {} -> the text, or null when the clipboard holds none
//   clipboard:read_image {} -> {width, height, rgba}, or null when it holds no image
// rgba: the pixels as Base64 text, 8-bit red, green, blue and alpha, rows top first.
import { base64ToBytes, bytesToBase64 } from './bytes';
import { invoke } from './core';

export interface ClipboardImage {
  width: number;
  height: number;
  // width * height * 4 bytes.
  rgba: Uint8Array;
}

interface WireImage {
  width: number;
  height: number;
  rgba: string;
}

export async function writeText(text: string): Promise<void> {
  await invoke('clipboard:write_text', { text });
}

export function readText(): Promise<string | null> {
  return invoke<string | null>('clipboard:read_text', {});
}

// Programs that take HTML get `html`; those that take plain text get `altText`, or nothing.
export async function writeHtml(html: string, altText?: string): Promise<void> {
  await invoke('clipboard:write_html', { html, altText: altText ?? null });
}

export async function writeImage(image: ClipboardImage): Promise<void> {
  const wire: WireImage = { width: image.width, height: image.height, rgba: bytesToBase64(image.rgba) };
  await invoke('clipboard:write_image', { image: wire });
}

export async function readImage(): Promise<ClipboardImage | null> {
  const wire = await invoke<WireImage | null>('clipboard:read_image', {});
  if (wire === null) return null;
  return { width: wire.width, height: wire.height, rgba: base64ToBytes(wire.rgba) };
}

export async function clear(): Promise<void> {
  await invoke('clipboard:clear', {});
}
