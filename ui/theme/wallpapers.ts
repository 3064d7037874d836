// The four built-in wallpapers, keyed 1 to 4, at the root of the image server; key 1 is the
// default.
import { imageBase } from '../data/serverSelector';

export const wallpaperKeys = [1, 2, 3, 4] as const;
export type WallpaperKey = (typeof wallpaperKeys)[number];

export const defaultWallpaperKey: WallpaperKey = 1;

export function wallpaperAddress(key: WallpaperKey): string {
  return `${imageBase()}quenda-bg-${key}.jpg`;
}
