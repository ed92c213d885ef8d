#!/usr/bin/env python3
# Draws the tool bar's button faces (24 x 24, raised and pressed "DN"): STOCK, the machines, the
# tools by their outline, MORE, the patterns and the brake tools by the bend they make. Run it
# after changing a picture; the build embeds what it writes into src/resources/bitmaps.
import math
import os

from button_face import BLACK, FACE, SHADOW, SIZE, bmp, edges, inside_polygon

METAL = (64, 80, 112)      # the shape of a tool or a part
STEEL = (150, 160, 172)    # machine bodies
SHEET = (196, 210, 228)
RED = (176, 32, 32)


# --- shapes as predicates over a point (x, y) in button coordinates, y downwards -------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    return lambda x, y: inside_polygon(points, x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def stroke(points, width):
    # A polyline as the union of its thick segments.
    def near(x, y):
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy or 1)))
            if (x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2 <= (width / 2) ** 2:
                return True
        return False
    return near


def rounded_box(x0, y0, x1, y1, r):
    return union(box(x0 + r, y0, x1 - r, y1), box(x0, y0 + r, x1, y1 - r), circle(x0 + r, y0 + r, r),
                 circle(x1 - r, y0 + r, r), circle(x0 + r, y1 - r, r), circle(x1 - r, y1 - r, r))


def regular(n, cx, cy, r, turn=0.0):
    return polygon([(cx + r * math.cos(turn + 2 * math.pi * k / n), cy + r * math.sin(turn + 2 * math.pi * k / n))
                    for k in range(n)])


def arc_points(cx, cy, r, a0, a1, steps=16):
    return [(cx + r * math.cos(a0 + (a1 - a0) * k / steps), cy + r * math.sin(a0 + (a1 - a0) * k / steps))
            for k in range(steps + 1)]


C = 12.0  # the face's centre

# The punch outlines, each in the proportions its tool has (the model's outline shapes).
TOOLS = {
    "RNDPUN": circle(C, C, 7),
    "SQRPUN": box(5, 5, 19, 19),
    "OVLPUN": union(box(5, 9, 19, 15), circle(8, 12, 3), circle(16, 12, 3)),
    "RECPUN": box(4, 8, 20, 16),
    "RNDFLP": minus(circle(C, C, 7), box(16, 0, 24, 24)),
    "DBLDEE": minus(circle(C, C, 7), union(box(0, 0, 7, 24), box(17, 0, 24, 24))),
    "HEXPUN": regular(6, C, C, 7.5),
    "DB9PUN": union(polygon([(4, 8), (20, 8), (17, 16), (7, 16)]), circle(6, 9.5, 1.5), circle(18, 9.5, 1.5)),
    "RADPUN": union(box(5, 9, 15, 19), box(5, 5, 11, 19), polygon([(11, 5)] + arc_points(11, 9, 4, -math.pi / 2, 0) + [(15, 9), (11, 9)])),
    "RNDKYP": minus(circle(C, C, 7), box(16, 10, 24, 14)),
    "ARCSLT": minus(ring(C, 17, 7, 11), box(0, 17, 24, 24)),
    "RNDREC": rounded_box(4, 7, 20, 17, 3),
    "TRIANG": polygon([(5, 19), (19, 19), (19, 5)]),
    "ITNGL": polygon([(C, 4), (4.5, 19), (19.5, 19)]),
    "STDDRL": union(ring(C, C, 5, 7), stroke([(C, 3), (C, 21)], 1), stroke([(3, C), (21, C)], 1)),
    "STDTAP": union(ring(C, C, 6, 7.5), circle(C, C, 3.5),
                    *[stroke([(C + 4.5 * math.cos(a), C + 4.5 * math.sin(a)), (C + 6 * math.cos(a), C + 6 * math.sin(a))], 1)
                      for a in [k * math.pi / 4 for k in range(8)]]),
}

PATTERNS = {
    "SIMPLE": circle(C, C, 3),
    "PAIR": union(circle(7, C, 3), circle(17, C, 3)),
    "QUAD": union(circle(7, 7, 3), circle(17, 7, 3), circle(7, 17, 3), circle(17, 17, 3)),
    "ARRAY2": union(*[circle(5 + 7 * i, 8 + 8 * j, 2.3) for i in range(3) for j in range(2)]),
    "RADIAL": union(*[circle(C + 7 * math.cos(k * math.pi / 3), C + 7 * math.sin(k * math.pi / 3), 2) for k in range(6)]),
}

# The brake tools by the profile of the bend they make in the sheet (seen from its end).
BENDS = {
    "A30DEG": stroke([(4, 5), (C, 19), (20, 5)], 2.2),
    "GOOSE": stroke([(3, 18), (9, 18), (13, 8), (17, 8), (21, 16)], 2.2),
    "FLATTN": union(stroke([(3, 10), (21, 10)], 2.2), stroke([(3, 13), (21, 13)], 2.2), box(2, 3, 22, 6), box(2, 17, 22, 20)),
    "HEMMNG": stroke([(21, 8)] + arc_points(6, 11, 3, -math.pi / 2, -3 * math.pi / 2) + [(21, 14)], 2.2),
    "OFFSET": stroke([(3, 16), (10, 16), (14, 8), (21, 8)], 2.2),
    "COIN": union(stroke([(4, 5), (C, 18), (20, 5)], 2.2), polygon([(7, 20), (17, 20), (C, 14)])),
    "ARADIUS": stroke([(4, 5)] + arc_points(C, 10, 8, math.pi, 0) + [(20, 5)], 2.2),
}

# The machines and STOCK.
MACHINES = {
    # A sheet seen from above and in front.
    "STOCK": [(polygon([(3, 11), (12, 6), (21, 11), (12, 16)]), SHEET), (polygon([(3, 11), (12, 16), (12, 18), (3, 13)]), SHADOW),
              (polygon([(12, 16), (21, 11), (21, 13), (12, 18)]), METAL)],
    # A press brake: the ram's punch over a V die, the sheet bent between them.
    "BRAKE": [(box(5, 3, 19, 7), STEEL), (polygon([(9, 7), (15, 7), (C, 12)]), METAL), (stroke([(2, 11), (C, 15), (22, 11)], 1.6), RED),
              (minus(box(5, 15, 19, 21), polygon([(8, 15), (16, 15), (C, 19)])), STEEL)],
    # A punch press: the C frame, the ram and a round punch over the sheet.
    "PUNCH": [(minus(box(3, 3, 20, 21), box(8, 8, 20, 16)), STEEL), (box(13, 8, 16, 12), METAL), (box(8, 14, 22, 15), RED)],
    # A drill press: column, head and the bit over the table.
    "DRILL": [(box(4, 3, 7, 21), STEEL), (box(4, 3, 18, 8), STEEL), (stroke([(14, 8), (14, 16)], 2), METAL),
              (box(9, 18, 20, 20), STEEL)],
    # MORE: the next page.
    "MORE": [(polygon([(6, 6), (12, C), (6, 18)]), BLACK), (polygon([(13, 6), (19, C), (13, 18)]), BLACK)],
}


def face(pictures, pressed):
    img = [[FACE] * SIZE for _ in range(SIZE)]
    shift = 1 if pressed else 0
    for shape, colour in pictures:
        for y in range(2, SIZE - 2):
            for x in range(2, SIZE - 2):
                if shape(x + 0.5 - shift, y + 0.5 - shift):
                    img[y][x] = colour
    edges(img, pressed, sunk_inner=True)
    return img


pictures = dict(MACHINES)
pictures.update({name: [(shape, METAL)] for name, shape in TOOLS.items()})
pictures.update({name: [(shape, METAL)] for name, shape in PATTERNS.items()})
pictures.update({name: [(shape, METAL)] for name, shape in BENDS.items()})

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "resources", "bitmaps")
os.makedirs(out, exist_ok=True)
for name, picture in sorted(pictures.items()):
    for pressed, suffix in ((False, ""), (True, "dn")):
        with open(os.path.join(out, name.lower() + suffix + ".bmp"), "wb") as f:
            f.write(bmp(face(picture, pressed)))
