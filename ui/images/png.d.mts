/// <reference types="node" />
// The types of png.mjs, which plain Node scripts (the logo) run as well as the interface build.

export interface PngOptions {
  // 3: RGB (the default), 4: RGBA.
  channels?: 3 | 4;
  // 'adaptive' (the default): each row with the filter that leaves the smallest differences;
  // 'none': every row unfiltered.
  filter?: 'adaptive' | 'none';
}

// `pixels`: width x height pixels of `channels` bytes each, row after row.
export function encodePng(width: number, height: number, pixels: Uint8Array, options?: PngOptions): Buffer;
