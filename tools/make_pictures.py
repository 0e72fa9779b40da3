#!/usr/bin/env python3
"""Regenerates the pictures in resources/ (standard library only).

    python3 tools/make_pictures.py

The build embeds resources/*.png as byte arrays (cmake/embed.cmake) and the
icon through resources/app.rc; the generated files are committed, so a build
does not need Python.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# The cell palette of the game, as (r, g, b).
PALETTE = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 0, 255),
           (255, 255, 255), (255, 128, 0), (255, 168, 255)]


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def icon_pixels(size):
    """A 3 x 3 wall of palette cells with dark grout, the odd one starred out."""
    grout = (40, 40, 48, 255)
    cell = size // 3
    order = [0, 1, 2, 3, 4, 5, 6, 0, 2]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cx, cy = min(x // cell, 2), min(y // cell, 2)
            inner = 1 <= x - cx * cell < cell - 1 and 1 <= y - cy * cell < cell - 1
            if not inner:
                row.append(grout)
            else:
                r, g, b = PALETTE[order[cy * 3 + cx]]
                row.append((r, g, b, 255))
        rows.append(row)
    return rows


def write_ico(path, sizes):
    """An .ico with one 32-bit BMP image per size (bottom-up rows + AND mask)."""
    images = []
    for size in sizes:
        px = icon_pixels(size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        xor = b"".join(b"".join(struct.pack("4B", b, g, r, a) for (r, g, b, a) in row)
                       for row in reversed(px))
        mask_row = ((size + 31) // 32) * 4
        andmask = b"\x00" * (mask_row * size)
        images.append((size, header + xor + andmask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_ico(os.path.join(ROOT, "app.ico"), [32, 16])


if __name__ == "__main__":
    main()
