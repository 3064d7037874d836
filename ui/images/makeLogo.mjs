#!/usr/bin/env node
// Draws the Quenda logo: a green rounded square with a white letter Q (a ring and a slanted
// tail). Writes the 288 x 288 PNG of the interface (ui/public/quenda.png) and the tray icon
// (assets/icons/icon.ico, PNG entries of 16 to 256 pixels). Deterministic: run it again after
// changing the design and commit both files.
//   node ui/images/makeLogo.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

// The design on a 288-unit canvas.
const DESIGN = 288;
const CORNER = 64;
const RING = { cx: 144, cy: 138, outer: 86, inner: 57 };
const TAIL = { x1: 168, y1: 168, x2: 226, y2: 226, halfWidth: 15 };
const TOP_LEFT = [0x45, 0xb7, 0x87];
const BOTTOM_RIGHT = [0x1f, 0x7a, 0x5a];

function insideRoundedSquare(x, y) {
  const dx = Math.max(CORNER - x, 0, x - (DESIGN - CORNER));
  const dy = Math.max(CORNER - y, 0, y - (DESIGN - CORNER));
  return dx * dx + dy * dy <= CORNER * CORNER;
}

function insideLetter(x, y) {
  const r = Math.hypot(x - RING.cx, y - RING.cy);
  if (r <= RING.outer && r >= RING.inner) return true;
  const vx = TAIL.x2 - TAIL.x1, vy = TAIL.y2 - TAIL.y1;
  const t = Math.min(1, Math.max(0, ((x - TAIL.x1) * vx + (y - TAIL.y1) * vy) / (vx * vx + vy * vy)));
  return Math.hypot(x - (TAIL.x1 + t * vx), y - (TAIL.y1 + t * vy)) <= TAIL.halfWidth;
}

// RGBA pixels of the logo at `size` pixels, 4 x 4 samples a pixel for smooth edges.
function render(size) {
  const pixels = Buffer.alloc(size * size * 4);
  const samples = 4;
  const scale = DESIGN / size;
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let cover = 0, white = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples) * scale;
          const y = (py + (sy + 0.5) / samples) * scale;
          if (!insideRoundedSquare(x, y)) continue;
          cover++;
          if (insideLetter(x, y)) white++;
        }
      }
      const o = (py * size + px) * 4;
      if (cover === 0) continue;
      const g = (px + py) / (2 * (size - 1));
      const w = white / cover;
      for (let c = 0; c < 3; c++) {
        const base = TOP_LEFT[c] + (BOTTOM_RIGHT[c] - TOP_LEFT[c]) * g;
        pixels[o + c] = Math.round(base + (255 - base) * w);
      }
      pixels[o + 3] = Math.round((255 * cover) / (samples * samples));
    }
  }
  return pixels;
}

// An 8-bit RGBA PNG, rows unfiltered.
function png(size) {
  return encodePng(size, size, render(size), { channels: 4, filter: 'none' });
}

// An ICO whose images are PNG streams (one directory entry each; 256 is written as 0).
function ico(sizes) {
  const images = sizes.map(png);
  const header = Buffer.alloc(6 + 16 * sizes.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(sizes.length, 4);
  let offset = header.length;
  sizes.forEach((size, i) => {
    const e = 6 + 16 * i;
    header[e] = size >= 256 ? 0 : size;
    header[e + 1] = size >= 256 ? 0 : size;
    header.writeUInt16LE(1, e + 4);   // colour planes
    header.writeUInt16LE(32, e + 6);  // bits a pixel
    header.writeUInt32LE(images[i].length, e + 8);
    header.writeUInt32LE(offset, e + 12);
    offset += images[i].length;
  });
  return Buffer.concat([header, ...images]);
}

writeFileSync(join(root, 'ui', 'public', 'quenda.png'), png(288));
writeFileSync(join(root, 'assets', 'icons', 'icon.ico'), ico([16, 32, 48, 64, 128, 256]));
