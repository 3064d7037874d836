#!/usr/bin/env python3
"""Draws the Quenda logo (config/logo/quenda-logo.png): a rounded square in a blue-to-teal
gradient carrying a white letter Q. Only the standard library is used, so the image can be
redrawn anywhere; the build reads the PNG, not this script."""

import math
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges


def rounded_square(x, y, inset=4.0, radius=28.0):
    lo, hi = inset, SIZE - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and lo <= x <= hi and lo <= y <= hi


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def letter_q(x, y):
    ring = 21.0 <= math.hypot(x - 62.0, y - 60.0) <= 33.0
    tail = distance_to_segment(x, y, 70.0, 70.0, 96.0, 97.0) <= 6.5
    return ring or tail


def background(x, y):
    t = (x + y) / (2.0 * SIZE)
    top, bottom = (41, 98, 255), (0, 178, 169)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def pixel(px, py):
    square = glyph = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if rounded_square(x, y):
                square += 1
                if letter_q(x, y):
                    glyph += 1
    if square == 0:
        return (0, 0, 0, 0)
    share = glyph / square
    base = background(px + 0.5, py + 0.5)
    rgb = tuple(round(c + (255 - c) * share) for c in base)
    return rgb + (round(255 * square / SAMPLES ** 2),)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "quenda-logo.png"
    with open(out, "wb") as f:
        f.write(png([[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]))
