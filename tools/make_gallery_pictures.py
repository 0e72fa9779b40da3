#!/usr/bin/env python3
"""Draws the skin gallery's pictures (standard library only).

    python3 tools/make_gallery_pictures.py

gallery/background.png: a dusk landscape (sky gradient, low sun, three ranges
of hills, a lake with the sky's reflection), 1000 x 700, opaque. It is dark at
the top so the white caption text and glyphs stay readable, and calm in the
middle where the see-through controls sit.

gallery/badge.png: a 16 x 16 wall of coloured cells with alpha, the picture of
a bottom-bar item.

The build embeds both into the gallery (gallery/CMakeLists.txt); the PNGs are
committed, so a build does not need Python.
"""
import math
import os
import struct
import zlib

GALLERY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gallery")
WIDTH, HEIGHT = 1000, 700


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(lerp(a, b, t) for a, b in zip(c1, c2))


# Sky colour stops from the top of the picture to the horizon, as (y, colour).
SKY = [(0.00, (18, 32, 72)), (0.30, (44, 78, 140)), (0.52, (112, 128, 176)),
       (0.62, (226, 160, 132))]
HORIZON = 0.62
SUN_X, SUN_Y, SUN_R = 0.70, 0.56, 0.045


def sky(x, y):
    for (y0, c0), (y1, c1) in zip(SKY, SKY[1:]):
        if y <= y1:
            col = mix(c0, c1, (y - y0) / (y1 - y0))
            break
    else:
        col = SKY[-1][1]
    # A warm glow around the low sun and its disc.
    d = math.hypot((x - SUN_X) * 1.4, y - SUN_Y)
    col = mix(col, (255, 200, 140), 0.55 * math.exp(-(d / 0.16) ** 2))
    if d < SUN_R:
        col = mix(col, (255, 236, 190), min(1.0, (SUN_R - d) / 0.006))
    return col


def ridge(x, base, parts):
    return base + sum(a * math.sin(f * x * math.pi * 2 + p) for a, f, p in parts)


# Hill ranges, far to near: (ridge function, colour at its top, colour below).
RANGES = [
    (lambda x: ridge(x, 0.545, [(0.030, 1.3, 0.4), (0.012, 4.1, 1.9)]), (92, 92, 138), (116, 104, 142)),
    (lambda x: ridge(x, 0.575, [(0.035, 0.9, 2.2), (0.010, 5.3, 0.3)]), (58, 62, 104), (74, 70, 108)),
    (lambda x: ridge(x, 0.605, [(0.022, 1.7, 4.0), (0.008, 7.7, 2.6)]), (34, 40, 70), (40, 44, 72)),
]


def land(x, y):
    """Colour at (x, y) above the horizon line, or None where the sky shows."""
    col = None
    for top, c_top, c_low in RANGES:
        t = top(x)
        if y >= t:
            # Soft one-pixel edge against what lies behind.
            edge = min(1.0, (y - t) * HEIGHT)
            behind = col if col is not None else sky(x, y)
            col = mix(behind, mix(c_top, c_low, (y - t) / 0.08), edge)
    return col


def pixel(px, py):
    x, y = px / WIDTH, py / HEIGHT
    if y < HORIZON:
        col = land(x, y)
        return col if col is not None else sky(x, y)
    # The lake mirrors what lies above the horizon, darker and slightly rippled.
    depth = y - HORIZON
    my = HORIZON - depth * 0.9 - 0.0015 * math.sin(py * 0.45)
    col = land(x, my) or sky(x, my)
    col = mix(col, (16, 26, 52), 0.30 + depth * 1.4)
    return col


def write_png(path, width, height, rows, channels=3):
    """rows: list of bytes objects of packed RGB (or RGBA); each row Sub-filtered."""
    raw = bytearray()
    for row in rows:
        raw.append(1)  # Sub filter: gradients compress far better
        prev = [0] * channels
        for i in range(0, len(row), channels):
            for c in range(channels):
                raw.append((row[i + c] - prev[c]) & 0xFF)
                prev[c] = row[i + c]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# The game's cell palette, as (r, g, b).
PALETTE = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 0, 255),
           (255, 255, 255), (255, 128, 0), (255, 168, 255)]


def badge_rows():
    """3 x 3 cells of 4 x 4 pixels with 1-pixel transparent gaps, 2-pixel margin."""
    order = [0, 1, 2, 3, 4, 5, 6, 0, 2]
    rows = []
    for y in range(16):
        row = bytearray()
        for x in range(16):
            cx, cy = (x - 2) // 4, (y - 2) // 4
            inside = 0 <= cx < 3 and 0 <= cy < 3 and (x - 2) % 4 != 3 and (y - 2) % 4 != 3
            if inside:
                row.extend(PALETTE[order[cy * 3 + cx]] + (255,))
            else:
                row.extend((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def main():
    rows = []
    for py in range(HEIGHT):
        row = bytearray()
        for px in range(WIDTH):
            row.extend(int(max(0, min(255, round(v)))) for v in pixel(px, py))
        rows.append(bytes(row))
    write_png(os.path.join(GALLERY, "background.png"), WIDTH, HEIGHT, rows)
    write_png(os.path.join(GALLERY, "badge.png"), 16, 16, badge_rows(), channels=4)


if __name__ == "__main__":
    main()
