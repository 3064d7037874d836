// The four built-in wallpapers: soft diagonal gradients in deep colours, each lit by a broad
// glow, dark enough everywhere for the board's white titles. Drawn small; the wallpaper layer
// scales them to cover the window, which a gradient takes without a visible seam.

type Rgb = readonly [number, number, number];

interface Design {
  // Colours along the diagonal from the top left to the bottom right.
  stops: readonly Rgb[];
  // A soft light: centre (0 to 1 of the width and height), radius (of the diagonal), colour and
  // strength at its centre.
  glow: { x: number; y: number; radius: number; color: Rgb; strength: number };
}

const hex = (text: string): Rgb => [0, 2, 4].map((i) => parseInt(text.slice(1 + i, 3 + i), 16)) as unknown as Rgb;

export const wallpaperDesigns: readonly Design[] = [
  // 1: night teal, a green light low at the left.
  { stops: [hex('#0f2027'), hex('#203a43'), hex('#2c5364')], glow: { x: 0.2, y: 0.85, radius: 0.6, color: hex('#45b787'), strength: 0.35 } },
  // 2: dusk violet, a warm light low at the right.
  { stops: [hex('#2b3a55'), hex('#5b4b70'), hex('#8e5a78')], glow: { x: 0.85, y: 0.8, radius: 0.55, color: hex('#f3a683'), strength: 0.35 } },
  // 3: deep blue, a cyan light high at the right.
  { stops: [hex('#141e46'), hex('#1e3c72'), hex('#2a5298')], glow: { x: 0.8, y: 0.15, radius: 0.6, color: hex('#6fc3df'), strength: 0.3 } },
  // 4: forest, a pale green light high at the left.
  { stops: [hex('#0b3440'), hex('#1d5b57'), hex('#3f7f5f')], glow: { x: 0.25, y: 0.2, radius: 0.55, color: hex('#b8e6c4'), strength: 0.25 } },
];

export const wallpaperSize = { width: 384, height: 432 };

function along(stops: readonly Rgb[], t: number, channel: number): number {
  const position = Math.min(Math.max(t, 0), 1) * (stops.length - 1);
  const index = Math.min(Math.floor(position), stops.length - 2);
  const f = position - index;
  return stops[index][channel] + (stops[index + 1][channel] - stops[index][channel]) * f;
}

// RGB pixels of wallpaper `key` (1 to 4), row after row.
export function drawWallpaper(key: number, width = wallpaperSize.width, height = wallpaperSize.height): Uint8Array {
  const design = wallpaperDesigns[key - 1];
  if (!design) throw new Error(`no built-in wallpaper ${key}`);
  const pixels = new Uint8Array(width * height * 3);
  const diagonal = Math.hypot(width, height);
  const { glow } = design;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const t = (x / (width - 1) + y / (height - 1)) / 2;
      const distance = Math.hypot(x - glow.x * width, y - glow.y * height) / (glow.radius * diagonal);
      // A smooth fall-off to nothing at the glow's radius.
      const light = distance >= 1 ? 0 : glow.strength * (1 - distance * distance) ** 2;
      const o = (y * width + x) * 3;
      for (let c = 0; c < 3; c++) {
        const base = along(design.stops, t, c);
        pixels[o + c] = Math.round(base + (glow.color[c] - base) * light);
      }
    }
  }
  return pixels;
}
