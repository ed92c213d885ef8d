#!/usr/bin/env python3
"""Draws the frame's pictures: the two splash bitmaps (3: 256 colours, the one every true-colour
screen shows; 4: 16 colours) and the icons QXLOGO and QXREPORT. Run by hand; the output is committed.
Usage: draw_frame_pictures.py RESOURCES_DIR"""
import struct
import sys
import zlib

W, H = 360, 220

# A 5 x 7 pixel font for the few letters the pictures write.
GLYPHS = {
    'V': ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'G': ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    ' ': ["00000"] * 7,
}


def text(put, x, y, s, scale, colour):
    for ch in s:
        rows = GLYPHS[ch]
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            put(x + c * scale + dx, y + r * scale + dy, colour)
        x += 6 * scale


def inside_poly(px, py, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > py) != (y2 > py):
            xc = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
            if px < xc:
                inside = not inside
    return inside


def splash():
    """The scene as RGB rows: a dark blue gradient, a bent sheet with punched holes, the name."""
    img = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            t = y / (H - 1)
            img[y][x] = (int(20 + 30 * t), int(40 + 50 * t), int(90 + 80 * t))

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            img[y][x] = c

    # The flange (upright) and the base of a bent bracket, in perspective.
    base = [(40, 150), (200, 150), (250, 110), (90, 110)]
    flange = [(90, 110), (250, 110), (250, 40), (90, 40)]
    for y in range(H):
        for x in range(W):
            if inside_poly(x + 0.5, y + 0.5, flange):
                s = 150 + int(60 * (x - 90) / 160)
                img[y][x] = (s, s, min(255, s + 15))
            elif inside_poly(x + 0.5, y + 0.5, base):
                s = 190 + int(40 * (y - 110) / 40)
                img[y][x] = (s, s, min(255, s + 10))
    # Punched holes in the flange: dark rings with the background showing through.
    for cx, cy in ((130, 75), (170, 75), (210, 75)):
        for y in range(cy - 12, cy + 13):
            for x in range(cx - 12, cx + 13):
                d2 = (x - cx) ** 2 + (y - cy) ** 2
                if d2 <= 100:
                    img[y][x] = (30, 50, 110)
                elif d2 <= 144:
                    img[y][x] = (60, 60, 70)
    # The bend line.
    for x in range(90, 251):
        put(x, 110, (90, 90, 100))
        put(x, 111, (240, 240, 250))
    text(put, 60, 172, "VARENLOK", 4, (250, 210, 60))
    text(put, W - 6 * 18 - 8, 200, "SHEET METAL DESIGN", 1, (200, 210, 230))
    return img


def quantise(img, levels):
    """Each channel cut to `levels` steps; returns (palette, index rows)."""
    palette, index, rows = [], {}, []
    step = 255 / (levels - 1)
    for row in img:
        out = []
        for (r, g, b) in row:
            q = tuple(int(round(round(v / step) * step)) for v in (r, g, b))
            if q not in index:
                index[q] = len(palette)
                palette.append(q)
            out.append(index[q])
        rows.append(out)
    return palette, rows


def bmp(path, img, bits, levels):
    palette, rows = quantise(img, levels)
    colours = 1 << bits
    if len(palette) > colours:
        raise SystemExit(f"{path}: {len(palette)} colours do not fit {bits} bits")
    palette += [(0, 0, 0)] * (colours - len(palette))
    stride = ((W * bits + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        if bits == 8:
            line += bytes(row)
        else:
            for i in range(0, W, 2):
                hi = row[i]
                lo = row[i + 1] if i + 1 < W else 0
                line.append((hi << 4) | lo)
        line += b"\0" * (stride - len(line))
        pixels += line
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, 0, len(pixels), 2835, 2835, colours, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + len(header) + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(header + table + pixels)


def png(path, size, draw):
    rgba = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            rgba[y][x] = c + (255,)

    draw(put, size)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rgba)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def logo(put, n):
    # A bent bracket: the upright in light steel, the base darker, one hole.
    for y in range(4, 20):
        for x in range(8, 28):
            put(x, y, (170, 180, 200))
    for y in range(20, 28):
        for x in range(4 + (28 - y) // 2, 24 + (28 - y) // 2):
            put(x, y, (110, 120, 150))
    for y in range(8, 17):
        for x in range(13, 22):
            if (x - 17) ** 2 + (y - 12) ** 2 <= 12:
                put(x, y, (30, 40, 90))
    for x in range(8, 28):
        put(x, 3, (40, 40, 60))
    for y in range(3, 20):
        put(7, y, (40, 40, 60))
        put(28, y, (40, 40, 60))


def report(put, n):
    # A sheet of paper with lines of text and a folded corner.
    for y in range(2, 30):
        for x in range(6, 26):
            if x - 6 + (30 - y) < 44 or y > 9:
                put(x, y, (250, 250, 245))
    for y in range(2, 30):
        put(5, y, (60, 60, 60))
        put(26, y, (60, 60, 60))
    for x in range(5, 27):
        put(x, 1, (60, 60, 60))
        put(x, 30, (60, 60, 60))
    for y in (8, 12, 16, 20, 24):
        for x in range(9, 23 if y != 24 else 17):
            put(x, y, (40, 60, 140))


def main():
    out = sys.argv[1]
    scene = splash()
    bmp(f"{out}/bitmaps/3.bmp", scene, 8, 6)   # 216 colours: the good picture
    bmp(f"{out}/bitmaps/4.bmp", scene, 4, 2)   # 8 colours, for a 16-colour palette
    png(f"{out}/icons/qxlogo.png", 32, logo)
    png(f"{out}/icons/qxreport.png", 32, report)


main()
