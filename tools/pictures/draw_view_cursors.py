#!/usr/bin/env python3
"""Draws the part view's cursors as 32 x 32 .cur files: 104 and 105 (rotate, turning one way and
the other), 106 to 113 (brake tools: an arrow out of the centre towards one of eight sectors),
139 (zoom window: a magnifier) and 144 (placing: a crosshair with an open centre).
Run by hand; the output is committed. Usage: draw_view_cursors.py RESOURCES_DIR"""
import math
import os
import struct
import sys

N = 32
BLACK, WHITE = (0, 0, 0, 255), (255, 255, 255, 255)


class Picture:
    def __init__(self):
        self.px = [[None] * N for _ in range(N)]

    def put(self, x, y, c):
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = c

    def dot(self, x, y, c, r=0):
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                self.put(int(round(x)) + dx, int(round(y)) + dy, c)

    def line(self, x0, y0, x1, y1, c, r=0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c, r)

    def outlined(self, draw):
        """Draws the shape thick in white, then thin in black over it, so it shows on any colour."""
        draw(WHITE, 1)
        draw(BLACK, 0)


def arrow_head(p, x, y, angle, c, r):
    for side in (-1, 1):
        a = angle + math.pi + side * 0.5
        p.line(x, y, x + 6 * math.cos(a), y + 6 * math.sin(a), c, r)


def rotate_cursor(clockwise):
    p = Picture()
    cx, cy, rad = 15.5, 15.5, 9

    def draw(c, r):
        start, end = math.radians(200), math.radians(500)
        steps = 80
        pts = [(cx + rad * math.cos(start + (end - start) * i / steps),
                cy + rad * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            p.line(x0, y0, x1, y1, c, r)
        # The head at the end the turn runs towards (screen y grows down: increasing angle turns clockwise).
        a = end if clockwise else start
        tangent = a + (math.pi / 2 if clockwise else -math.pi / 2)
        arrow_head(p, cx + rad * math.cos(a), cy + rad * math.sin(a), tangent, c, r)
        p.dot(cx, cy, c, r)
    p.outlined(draw)
    return p, (15, 15)


def sector_cursor(k):
    p = Picture()
    cx, cy = 15.5, 15.5
    a = -k * math.pi / 4  # sector 0 points right, then counter-clockwise on the screen

    def draw(c, r):
        x1, y1 = cx + 12 * math.cos(a), cy + 12 * math.sin(a)
        p.line(cx, cy, x1, y1, c, r)
        arrow_head(p, x1, y1, a, c, r)
        p.line(cx - 4, cy, cx + 4, cy, c, r)
        p.line(cx, cy - 4, cx, cy + 4, c, r)
    p.outlined(draw)
    return p, (15, 15)


def zoom_cursor():
    p = Picture()
    cx, cy, rad = 12, 12, 8

    def draw(c, r):
        steps = 90
        pts = [(cx + rad * math.cos(2 * math.pi * i / steps), cy + rad * math.sin(2 * math.pi * i / steps))
               for i in range(steps + 1)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            p.line(x0, y0, x1, y1, c, r)
        p.line(cx + 6, cy + 6, 28, 28, c, r + 1)
        p.line(cx - 4, cy, cx + 4, cy, c, r)
        p.line(cx, cy - 4, cx, cy + 4, c, r)
    p.outlined(draw)
    return p, (12, 12)


def placing_cursor():
    p = Picture()

    def draw(c, r):
        p.line(15, 2, 15, 12, c, r)
        p.line(15, 18, 15, 29, c, r)
        p.line(2, 15, 12, 15, c, r)
        p.line(18, 15, 29, 15, c, r)
        p.dot(15, 15, c, 0)
    p.outlined(draw)
    return p, (15, 15)


def write_cur(path, picture, hot):
    xor = bytearray()
    mask = bytearray()
    for y in range(N - 1, -1, -1):  # bottom-up rows
        bits = 0
        row_mask = bytearray()
        for x in range(N):
            c = picture.px[y][x]
            if c is None:
                xor += bytes((0, 0, 0, 0))
                bits = (bits << 1) | 1
            else:
                r, g, b, a = c
                xor += bytes((b, g, r, a))
                bits <<= 1
            if x % 8 == 7:
                row_mask.append(bits & 0xFF)
                bits = 0
        mask += row_mask
    header = struct.pack('<IiiHHIIiiII', 40, N, 2 * N, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', N, N, 0, 0, hot[0], hot[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(directory + entry + image)


def main():
    out = os.path.join(sys.argv[1], 'cursors')
    os.makedirs(out, exist_ok=True)
    cursors = {104: rotate_cursor(True), 105: rotate_cursor(False), 139: zoom_cursor(), 144: placing_cursor()}
    for k in range(8):
        cursors[106 + k] = sector_cursor(k)
    for rid, (picture, hot) in cursors.items():
        write_cur(os.path.join(out, '%d.cur' % rid), picture, hot)


if __name__ == '__main__':
    main()
