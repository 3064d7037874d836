/// <reference types="node" />
// The build step that draws the four built-in wallpapers into the build output (as
// "quenda-bg-<key>.png"), from where they go into the program's asset table with the rest of the
// interface.
import type { Plugin } from 'vite';
import { builtInWallpaperFile } from './builtInImages.ts';
import { drawWallpaper, wallpaperDesigns, wallpaperSize } from './drawWallpaper.ts';
import { encodePng } from './png.mjs';

export function builtInWallpapers(): Plugin {
  return {
    name: 'quenda-built-in-wallpapers',
    apply: 'build',
    generateBundle() {
      const { width, height } = wallpaperSize;
      wallpaperDesigns.forEach((_, index) => {
        const key = index + 1;
        this.emitFile({ type: 'asset', fileName: builtInWallpaperFile(key), source: encodePng(width, height, drawWallpaper(key)) });
      });
    },
  };
}
