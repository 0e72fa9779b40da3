#!/usr/bin/env python3
"""Regenerates the program icon and the skin engine's pictures in resources/
(standard library only).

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


# ---------------------------------------------------------------------------
# Skin engine pictures. Shapes are drawn with 4 x 4 supersampling, so edges get
# soft alpha.

SS = 4


def coverage(width, height, inside):
    """Per-pixel coverage (0..1) of the shape `inside(x, y)` (pixel units)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                        hits += 1
            row.append(hits / (SS * SS))
        rows.append(row)
    return rows


def seg_dist(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    t = ((x - x1) * dx + (y - y1) * dy) / float(dx * dx + dy * dy or 1)
    t = max(0.0, min(1.0, t))
    cx, cy = x1 + t * dx, y1 + t * dy
    return ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5


def polyline(points, width):
    half = width / 2.0

    def inside(x, y):
        return any(seg_dist(x, y, *points[i], *points[i + 1]) <= half for i in range(len(points) - 1))
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rect_outline(x0, y0, x1, y1, width):
    outer = rect(x0, y0, x1, y1)
    inner = rect(x0 + width, y0 + width, x1 - width, y1 - width)
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def arc(cx, cy, r, width, start, end):
    """Ring part between angles start..end (degrees, 0 = right, clockwise on screen)."""
    import math
    half = width / 2.0

    def inside(x, y):
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if abs(d - r) > half:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return any(start <= a + k <= end for k in (0, 360, -360))
    return inside


def blend_over(dst, src):
    """Porter-Duff source over, straight alpha, (r, g, b, a) 0..255."""
    sa, da = src[3] / 255.0, dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    rgb = [round((src[i] * sa + dst[i] * da * (1 - sa)) / oa) for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], round(oa * 255))


def blank(width, height):
    return [[(0, 0, 0, 0)] * width for _ in range(height)]


def paint(canvas, cov, colour, alpha=255, dx=0, dy=0):
    """Lays colour with coverage `cov` (shifted by dx, dy) over the canvas."""
    h, w = len(canvas), len(canvas[0])
    for y in range(h):
        for x in range(w):
            sy, sx = y - dy, x - dx
            if 0 <= sy < len(cov) and 0 <= sx < len(cov[0]) and cov[sy][sx] > 0:
                a = round(alpha * cov[sy][sx])
                canvas[y][x] = blend_over(canvas[y][x], (colour[0], colour[1], colour[2], a))


def soften(cov):
    """A 3 x 3 blur of a coverage map (for the glyphs' dark halo)."""
    h, w = len(cov), len(cov[0])
    out = [[0.0] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            total = 0.0
            for yy in range(y - 1, y + 2):
                for xx in range(x - 1, x + 2):
                    if 0 <= yy < h and 0 <= xx < w:
                        total += cov[yy][xx]
            out[y][x] = min(1.0, total / 4.0)
    return out


def caption_glyph(width, height, shape):
    """A white glyph with a faint dark halo, so it reads on any caption colour."""
    cov = coverage(width, height, shape)
    canvas = blank(width, height)
    paint(canvas, soften(cov), (0, 0, 0), 70)
    paint(canvas, cov, (255, 255, 255), 255)
    return canvas


def scaled_shape(shape, k):
    """The shape drawn k times larger (k = DPI / 96)."""
    return lambda x, y: shape(x / k, y / k)


def caption_glyphs(k=1, suffix=""):
    """The caption-button glyphs at 96 DPI, or drawn afresh k times larger
    (named with `suffix`), so that a display at 144 or 192 DPI gets glyphs as
    sharp as at 96 rather than enlarged ones."""
    w, h = 26, 18
    cx = w / 2.0
    help_shape = union(arc(cx, 6.6, 2.9, 1.6, 180, 400),
                       polyline([(cx + 2.0, 8.6), (cx, 10.2), (cx, 11.4)], 1.6),
                       disc(cx, 14.0, 1.05))
    menu_shape = union(rect(cx - 5, 5, cx + 5, 6.4), rect(cx - 5, 8.3, cx + 5, 9.7),
                       rect(cx - 5, 11.6, cx + 5, 13.0))
    minimise_shape = rect(cx - 5, 11.5, cx + 5, 13.3)
    maximise_shape = union(rect_outline(cx - 5, 4, cx + 5, 14, 1.3), rect(cx - 5, 4, cx + 5, 6.0))
    restore_shape = union(
        rect_outline(cx - 5, 7, cx + 2.5, 14, 1.3), rect(cx - 5, 7, cx + 2.5, 8.8),
        lambda x, y: (rect_outline(cx - 2.5, 4, cx + 5, 11, 1.3)(x, y) or rect(cx - 2.5, 4, cx + 5, 5.8)(x, y))
        and not rect(cx - 5, 7, cx + 2.5, 14)(x, y))
    cw = 38
    ccx = cw / 2.0
    close_shape = union(polyline([(ccx - 4.2, 4.8), (ccx + 4.2, 13.2)], 1.9),
                        polyline([(ccx + 4.2, 4.8), (ccx - 4.2, 13.2)], 1.9))
    shapes = {
        "caption_help": (w, help_shape),
        "caption_menu": (w, menu_shape),
        "caption_minimise": (w, minimise_shape),
        "caption_maximise": (w, maximise_shape),
        "caption_restore": (w, restore_shape),
        "caption_close": (cw, close_shape),
    }
    glyphs = {}
    for name, (width, shape) in shapes.items():
        sw, sh = round(width * k), round(h * k)
        glyphs[name + suffix] = (sw, sh, caption_glyph(sw, sh, shape if k == 1 else scaled_shape(shape, k)))
    return glyphs


# The engine's accent colour 0x00DDCA22 as (r, g, b).
ACCENT = (0x22, 0xCA, 0xDD)
KEY = (255, 0, 255, 255)


def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def box_picture(border, top, bottom, glow=None):
    """A 21 x 16 check box: a 13 x 13 rounded square with a vertical gradient."""
    canvas = blank(21, 16)
    outer = coverage(21, 16, rounded_box(1.5, 1.5, 14.5, 14.5, 2.2))
    inner = coverage(21, 16, rounded_box(2.5, 2.5, 13.5, 13.5, 1.5))
    if glow:
        halo = coverage(21, 16, rounded_box(0.2, 0.2, 15.8, 15.8, 3.2))
        paint(canvas, halo, glow, 90)
    paint(canvas, outer, border[:3], border[3])
    for y in range(16):
        t = min(1.0, max(0.0, (y - 2.5) / 11.0))
        colour = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
        row_cov = [[0.0] * 21 for _ in range(16)]
        row_cov[y] = inner[y]
        paint(canvas, row_cov, colour[:3], colour[3])
    if glow:
        ring = coverage(21, 16, lambda x, y: rounded_box(2.5, 2.5, 13.5, 13.5, 1.5)(x, y)
                        and not rounded_box(4.0, 4.0, 12.0, 12.0, 1.0)(x, y))
        paint(canvas, ring, glow, 110)
    return canvas


def mark_picture(points, width, colour, shade=None):
    canvas = blank(21, 16)
    cov = coverage(21, 16, polyline(points, width))
    if shade:
        paint(canvas, soften(cov), shade, 60, 0, 1)
    paint(canvas, cov, colour, 255)
    return canvas


def check_strip():
    """Six pictures of 21 x 16 separated by opaque magenta key columns:
    1 large mark (animation), 2 box hot, 3 check mark, 4 small mark (drawn
    scaled down), 5 box normal, 6 box disabled."""
    check = [(4.5, 8.0), (7.2, 10.8), (12.0, 4.5)]
    pictures = [
        mark_picture([(3.0, 7.0), (7.0, 12.2), (17.0, 1.0)], 2.6, ACCENT, (0, 60, 80)),
        box_picture((ACCENT[0], ACCENT[1], ACCENT[2], 255), (255, 255, 255, 250), (222, 244, 248, 250),
                    glow=ACCENT),
        mark_picture(check, 2.1, (28, 72, 96), (255, 255, 255)),
        mark_picture(check, 2.1, ACCENT),
        box_picture((96, 104, 112, 235), (255, 255, 255, 235), (226, 230, 234, 235)),
        box_picture((168, 168, 168, 200), (236, 236, 236, 200), (214, 214, 214, 200)),
    ]
    rows = []
    for y in range(16):
        row = []
        for i, pic in enumerate(pictures):
            if i:
                row.append(KEY)
            row.extend(pic[y])
        rows.append(row)
    return 131, 16, rows


def pixel_picture(width, height, colour, cells):
    """Opaque `colour` at the 1-based (row, column) cells, transparent elsewhere."""
    rows = blank(width, height)
    for (r, c) in cells:
        rows[r - 1][c - 1] = (colour[0], colour[1], colour[2], 255)
    return rows


def spans(row_spans):
    """{row: [(first, last), ...]} -> list of (row, column)."""
    cells = []
    for r, ranges in row_spans.items():
        for first, last in ranges:
            cells.extend((r, c) for c in range(first, last + 1))
    return cells


def arrows():
    blue = (152, 193, 214)
    up = spans({5: [(7, 8)], 6: [(6, 9)], 7: [(5, 10)], 8: [(4, 6), (9, 11)], 9: [(3, 5), (10, 12)]})
    down = spans({6: [(3, 5), (10, 12)], 7: [(4, 6), (9, 11)], 8: [(5, 10)], 9: [(6, 9)], 10: [(7, 8)]})
    left_cols = [(9, 9), (8, 9), (7, 9), (6, 8), (5, 7), (5, 7), (6, 8), (7, 9), (8, 9), (9, 9)]
    right_cols = [(6, 6), (6, 7), (6, 8), (7, 9), (8, 10), (8, 10), (7, 9), (6, 8), (6, 7), (6, 6)]
    left = spans({3 + i: [span] for i, span in enumerate(left_cols)})
    right = spans({3 + i: [span] for i, span in enumerate(right_cols)})
    return {
        "arrow_up": (14, 14, pixel_picture(14, 14, blue, up)),
        "arrow_down": (14, 14, pixel_picture(14, 14, blue, down)),
        "arrow_left": (14, 14, pixel_picture(14, 14, blue, left)),
        "arrow_right": (14, 14, pixel_picture(14, 14, (140, 182, 204), right)),
    }


def drop_down_arrow():
    """7 x 5 downward triangle of greys (level per opaque pixel)."""
    levels = {1: [(1, 0x66), (2, 0x33), (3, 0x33), (4, 0x33), (5, 0x33), (6, 0x33), (7, 0x57)],
              2: [(2, 0x42), (3, 0x3C), (4, 0x33), (5, 0x3D), (6, 0x3F)],
              3: [(3, 0x3C), (4, 0x33), (5, 0x3D)],
              4: [(4, 0x41)]}
    rows = blank(7, 5)
    for r, cells in levels.items():
        for c, v in cells:
            rows[r - 1][c - 1] = (v, v, v, 255)
    return 7, 5, rows


def write_skin_pictures():
    pictures = {}
    pictures.update(caption_glyphs())
    pictures.update(caption_glyphs(1.5, "_144"))
    pictures.update(caption_glyphs(2, "_192"))
    pictures["check_box_strip"] = check_strip()
    pictures.update(arrows())
    pictures["drop_down_arrow"] = drop_down_arrow()
    for name, (w, h, px) in pictures.items():
        write_png(os.path.join(ROOT, name + ".png"), w, h, px)


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_ico(os.path.join(ROOT, "app.ico"), [32, 16])
    write_skin_pictures()


if __name__ == "__main__":
    main()
