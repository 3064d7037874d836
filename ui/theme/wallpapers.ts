// The four built-in wallpapers, keyed 1 to 4, at the root of the image server; key 1 is the
// default. The program carries a copy of each, shown whenever the image server does not answer.
import { imageBase } from '../data/serverSelector';
import { builtInWallpaper } from '../images/builtInImages';

export const wallpaperKeys = [1, 2, 3, 4] as const;
export type WallpaperKey = (typeof wallpaperKeys)[number];

export const defaultWallpaperKey: WallpaperKey = 1;

export function wallpaperAddress(key: WallpaperKey): string {
  return `${imageBase()}quenda-bg-${key}.jpg`;
}

// The program's own copy of the built-in wallpaper at `address` (by its file name, so an address
// stored by a build with another image server finds it too), or null for any other address.
export function builtInWallpaperCopy(address: string): string | null {
  const match = /\/quenda-bg-([1-4])\.jpg$/.exec(address);
  return match ? builtInWallpaper(Number(match[1])) : null;
}
