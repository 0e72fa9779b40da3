#!/usr/bin/env python3
"""Writes the nine-part push-button pictures used by the skin gallery and the
button tests (standard library only):

    python3 tools/make_button_pictures.py

resources/button_skin_{normal,hot,focus,disabled}.png: 26 x 26 pixels each.
Two full columns and two full rows of opaque magenta (x = 10 and 15, y = 10
and 15) cut each picture into nine parts: 10 x 10 corners, 4-pixel edges and a
4 x 4 centre (the cut rule is documented with skin::ButtonImage). Edges and
centre are tiled, so they stay uniform along the direction they repeat in.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import ROOT, write_png  # noqa: E402

CONTENT = 24          # the picture without its two cut lines
CUTS = (10, 14)       # content positions before which a magenta line goes
RADIUS = 5.0
KEY = (255, 0, 255, 255)

# state: (border rgb, border width, inner highlight alpha, body rgba)
STATES = {
    "normal": ((70, 110, 160), 1, 150, (225, 236, 248, 110)),
    "hot": ((34, 202, 221), 1, 190, (215, 245, 250, 130)),
    "focus": ((30, 80, 170), 2, 150, (225, 236, 248, 110)),
    "disabled": ((150, 150, 150), 1, 90, (200, 200, 200, 90)),
}


def inside(px, py, inset):
    """Whether point (px, py) lies inside the rounded square shrunk by inset."""
    lo, hi = inset, CONTENT - inset
    r = max(RADIUS - inset, 0.5)
    if px < lo or px > hi or py < lo or py > hi:
        return False
    cx = min(max(px, lo + r), hi - r)
    cy = min(max(py, lo + r), hi - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def coverage(x, y, inset, n=4):
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n, inset):
                hits += 1
    return hits / (n * n)


def over(dst, src):
    """src over dst, both (r, g, b, a) with a in 0..255 (straight alpha)."""
    sa, da = src[3] / 255.0, dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    rgb = tuple(round((src[k] * sa + dst[k] * da * (1 - sa)) / oa) for k in range(3))
    return rgb + (round(oa * 255),)


def content_pixel(x, y, state):
    border, width, highlight, body = STATES[state]
    outer = coverage(x, y, 0)
    inner = coverage(x, y, width)
    glow = coverage(x, y, width + 1)
    pixel = (0, 0, 0, 0)
    if outer > 0:
        pixel = over(pixel, border + (round(255 * (outer - inner)),))
    if inner > 0:
        pixel = over(pixel, (255, 255, 255, round(highlight * (inner - glow))))
    if glow > 0:
        pixel = over(pixel, body[:3] + (round(body[3] * glow),))
    return pixel


def picture(state):
    rows = []
    for y in range(CONTENT):
        if y in CUTS:
            rows.append(None)
        rows.append([content_pixel(x, y, state) for x in range(CONTENT)])
    out = []
    for row in rows:
        if row is None:
            out.append([KEY] * (CONTENT + len(CUTS)))
            continue
        line = []
        for x, p in enumerate(row):
            if x in CUTS:
                line.append(KEY)
            line.append(p)
        out.append(line)
    return out


def main():
    os.makedirs(ROOT, exist_ok=True)
    size = CONTENT + len(CUTS)
    for state in STATES:
        write_png(os.path.join(ROOT, "button_skin_%s.png" % state), size, size, picture(state))


if __name__ == "__main__":
    main()
