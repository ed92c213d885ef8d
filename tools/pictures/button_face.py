# What the scripts that draw 24 x 24 tool-bar button faces share: the face colours, the raised or
# pressed edges, the even-odd polygon test and the 24-bit BMP writer. Imported by draw_tool_bar.py
# and by the stock libraries' src/stockplugin/art/make_art.py.
import struct

SIZE = 24                   # a tool-bar button face is 24 x 24
FACE = (192, 192, 192)      # button face
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SHADOW = (128, 128, 128)


def inside_polygon(points, x, y):
    # Even-odd test of the point (x, y) against the closed polygon.
    hit = False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def edges(img, pressed, sunk_inner=False):
    # The outer edges lit from the top left (raised) or from the bottom right (pressed), and the
    # inner shadow: bottom and right when raised; top and left when pressed, if sunk_inner.
    light, dark = (SHADOW, WHITE) if pressed else (WHITE, BLACK)
    for i in range(SIZE):
        img[0][i] = light
        img[i][0] = light
        img[SIZE - 1][i] = dark
        img[i][SIZE - 1] = dark
    if pressed and not sunk_inner:
        return
    row = 1 if pressed else SIZE - 2
    for i in range(1, SIZE - 1):
        img[row][i] = SHADOW
        img[i][row] = SHADOW


def bmp(img):
    # A bottom-up 24-bit BMP of the rows of (r, g, b) pixels.
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b""
    for row in reversed(img):
        data = b"".join(struct.pack("BBB", b, g, r) for r, g, b in row)
        rows += data + b"\0" * (stride - len(data))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return head + info + rows
