#!/usr/bin/env python3
# Draws the stock libraries' pictures: the tool-bar button faces of the sheet (bitmaps 1 up, 2
# pressed) and the plate (3 up, 4 pressed), and icon 106. Run it after changing a picture; the
# build embeds the files it writes into ../bitmaps and ../icons.
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "tools", "pictures"))
from button_face import BLACK, FACE, SIZE, bmp, edges, inside_polygon  # noqa: E402

# A slab seen from above and in front: its top face and its two visible edges, each in its
# colours (top, left edge, right edge); the thickness in pixels tells a sheet from a plate.
SHEET = dict(top=(196, 210, 228), left=(120, 136, 160), right=(88, 100, 120), thickness=1)
PLATE = dict(top=(150, 160, 172), left=(96, 104, 116), right=(64, 70, 80), thickness=5)


def inside(poly, x, y):
    # The pixel's centre.
    return inside_polygon(poly, x + 0.5, y + 0.5)


def line(img, a, b, colour):
    (x0, y0), (x1, y1) = a, b
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        if 0 <= y < len(img) and 0 <= x < len(img[0]):
            img[y][x] = colour


def slab(img, origin, scale, look):
    ox, oy = origin
    p = [(ox + scale * x, oy + scale * y) for x, y in ((0, 5), (8, 1), (16, 5), (8, 9))]
    t = look["thickness"] * scale if look["thickness"] > 1 else 1
    down = lambda q: (q[0], q[1] + t)
    faces = [([p[0], p[3], down(p[3]), down(p[0])], look["left"]),
             ([p[3], p[2], down(p[2]), down(p[3])], look["right"]),
             (p, look["top"])]
    for poly, colour in faces:
        for y in range(len(img)):
            for x in range(len(img[0])):
                if inside(poly, x, y):
                    img[y][x] = colour
    for a, b in ((p[0], p[1]), (p[1], p[2]), (p[2], p[3]), (p[3], p[0]), (p[0], down(p[0])),
                 (p[3], down(p[3])), (p[2], down(p[2])), (down(p[0]), down(p[3])), (down(p[3]), down(p[2]))):
        line(img, a, b, BLACK)


def button(look, pressed):
    img = [[FACE] * SIZE for _ in range(SIZE)]
    shift = 1 if pressed else 0
    slab(img, (3 + shift, 4 + shift + (2 if look["thickness"] == 1 else 0)), 1, look)
    edges(img, pressed)
    return img


def ico(img):
    # One 32-bit image with its alpha; None is transparent.
    h, w = len(img), len(img[0])
    colour = b""
    mask = b""
    for row in reversed(img):
        colour += b"".join(struct.pack("BBBB", 0, 0, 0, 0) if p is None else struct.pack("BBBB", p[2], p[1], p[0], 255)
                           for p in row)
        bits = 0
        for x, p in enumerate(row):
            if p is None:
                bits |= 1 << (w - 1 - x)
        mask += bits.to_bytes(w // 8, "big") + b"\0" * ((4 - w // 8 % 4) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    body = info + colour + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(body), 22) + body


def icon():
    img = [[None] * 32 for _ in range(32)]
    slab(img, (0, 10), 2, PLATE)
    slab(img, (8, 0), 1, SHEET)
    return img


out = {
    "bitmaps/1.bmp": bmp(button(SHEET, False)),
    "bitmaps/2.bmp": bmp(button(SHEET, True)),
    "bitmaps/3.bmp": bmp(button(PLATE, False)),
    "bitmaps/4.bmp": bmp(button(PLATE, True)),
    "icons/106.ico": ico(icon()),
}
for name, data in out.items():
    with open(os.path.join(here, "..", name), "wb") as f:
        f.write(data)
