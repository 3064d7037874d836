// The images the program carries in its own asset table, served from its own origin: the
// fallback tile image (the product logo, ui/public/quenda.png) and the four built-in wallpapers
// that the build draws (wallpaperPlugin.ts). They stand in for the image server's copies
// whenever that server does not answer.
export const builtInTileImage = '/quenda.png';

export function builtInWallpaperFile(key: number): string {
  return `quenda-bg-${key}.png`;
}

export function builtInWallpaper(key: number): string {
  return `/${builtInWallpaperFile(key)}`;
}
