// The image service: images that pages make, read back and hand to trays and menus.
//
// Wire format (image:<operation>): new { rgba, width, height } -> rid; from_bytes { bytes } ->
// rid; from_path { path } -> rid; rgba { rid } -> Base64 text; size { rid } -> { width, height }.
// `rgba` and `bytes` are Base64 text (bytes.ts). from_bytes takes PNG, ICO (its largest
// picture) and the other usual formats. from_path, and every icon given by path to a tray or a
// menu, reads only files in the resource directory (a relative path is taken there, such as
// "icons/icon.ico") or in the application's own directories; other paths are refused.
import { base64ToBytes, bytesToBase64 } from './bytes';
import { invoke } from './core';

export interface ImageSize {
  width: number;
  height: number;
}

export class Image {
  private constructor(readonly rid: number) {}

  // An image of raw pixels: width * height * 4 bytes of RGBA, rows top to bottom.
  static async new(rgba: Uint8Array, width: number, height: number): Promise<Image> {
    return new Image(await invoke<number>('image:new', { rgba: bytesToBase64(rgba), width, height }));
  }

  // An image from the bytes of an image file.
  static async fromBytes(bytes: Uint8Array | ArrayBuffer | number[]): Promise<Image> {
    const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    return new Image(await invoke<number>('image:from_bytes', { bytes: bytesToBase64(data) }));
  }

  // An image from a file of the program's own folders.
  static async fromPath(path: string): Promise<Image> {
    return new Image(await invoke<number>('image:from_path', { path }));
  }

  async rgba(): Promise<Uint8Array> {
    return base64ToBytes(await invoke<string>('image:rgba', { rid: this.rid }));
  }

  size(): Promise<ImageSize> {
    return invoke<ImageSize>('image:size', { rid: this.rid });
  }

  async close(): Promise<void> {
    await invoke('resources:close', { rid: this.rid });
  }
}

// An icon for a tray or a menu item: a path (see above) or an image.
export type ImageSource = string | Image;

// The icon as the services take it; null takes an icon away.
export function iconArg(icon: ImageSource | null): string | number | null {
  if (icon === null) return null;
  return typeof icon === 'string' ? icon : icon.rid;
}
