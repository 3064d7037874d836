// A small PNG writer for the images the build draws: 8-bit RGB or RGBA in one zlib stream. Each
// row takes the filter that leaves the smallest differences (what keeps smooth gradients small),
// or no filter at all where the caller asks for that.
import { deflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The row filtered with each of the five PNG filters; the one whose bytes, read as signed
// differences, add up to the least.
function adaptiveRow(row, above, bytesPerPixel) {
  let best = null;
  let bestCost = Infinity;
  for (let filter = 0; filter < 5; filter++) {
    const out = new Uint8Array(row.length + 1);
    out[0] = filter;
    let cost = 0;
    for (let i = 0; i < row.length; i++) {
      const a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
      const b = above ? above[i] : 0;
      const c = above && i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      const value = (row[i] - predicted) & 0xff;
      out[i + 1] = value;
      cost += value < 128 ? value : 256 - value;
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = out;
    }
  }
  return best;
}

// The row as it is, behind the byte of filter 0.
function unfilteredRow(row) {
  const out = new Uint8Array(row.length + 1);
  out.set(row, 1);
  return out;
}

const colourTypes = { 3: 2, 4: 6 }; // RGB, RGBA

// `pixels`: width x height pixels of `channels` bytes each (3: RGB, 4: RGBA), row after row.
export function encodePng(width, height, pixels, { channels = 3, filter = 'adaptive' } = {}) {
  if (pixels.length !== width * height * channels) throw new Error(`encodePng: ${pixels.length} bytes for ${width} x ${height} pixels`);
  const stride = width * channels;
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    rows.push(filter === 'none' ? unfilteredRow(row) : adaptiveRow(row, y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null, channels));
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = colourTypes[channels];
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', new Uint8Array(0)),
  ]);
}
