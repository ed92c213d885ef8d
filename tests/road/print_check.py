#!/usr/bin/env python3
# Checks a printed Letter page (a grey PGM at 100 pixels per inch, from pdftoppm) against what was
# printed, the page set-up's one-inch margins putting the printable area at x 100..750, y 100..1000.
#   print_check.py text PAGE.pgm REPORT.TXT   the report's lines, one line height apart, each
#                                             where its characters put it in a fixed-pitch font,
#                                             readable (10 points or more), and the header's left
#                                             and right parts above the top margin
#   print_check.py outline PAGE.pgm W H X Y R the outline's ink W x H inches, centred in the
#                                             printable area, with a hole ring of radius R at X, Y
#                                             inches from the outline's lower left corner
# Exit 1 with the first difference on stdout.
import sys

LEFT, TOP, RIGHT, BOTTOM = 100, 100, 750, 1000


def read_pgm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at + 1:at + 1 + w * h]


INK = 128  # below: ink (the JPEG pages keep white at 254; hair lines print about 170)


def dark(pix, w, x, y):
    return pix[y * w + x] < INK


def bands(pix, w, y0, y1, x0, x1):
    """Runs of rows with ink between x0 and x1: (top, bottom, leftmost ink, rightmost ink)."""
    out, run = [], None
    for y in range(y0, y1):
        xs = [x for x in range(x0, x1) if dark(pix, w, x, y)]
        if xs:
            if run is None:
                run = [y, y, min(xs), max(xs)]
            else:
                run[1], run[2], run[3] = y, min(run[2], min(xs)), max(run[3], max(xs))
        elif run is not None:
            out.append(tuple(run))
            run = None
    if run is not None:
        out.append(tuple(run))
    return out


def lines_of_ink(pix, w):
    """The text lines' bands: runs of inked rows, those of one line joined (an "=" has two
    strokes), no line taller than the tallest run."""
    runs = bands(pix, w, TOP, BOTTOM, LEFT - 5, RIGHT + 5)
    tallest = max((b - t for t, b, _, _ in runs), default=0)
    out = []
    for run in runs:
        if out and run[1] - out[-1][0] <= tallest:
            t, _, l, r = out[-1]
            out[-1] = (t, run[1], min(l, run[2]), max(r, run[3]))
        else:
            out.append(run)
    return out


def wrap(line, n):
    """The rows a line takes when words wrap at n characters (the blank at a break is dropped)."""
    rows = []
    while len(line.rstrip()) > n:
        cut = line.rfind(" ", 0, n + 1)
        cut = cut if cut > 0 else n
        rows.append(line[:cut])
        line = line[cut:].lstrip(" ")
    return rows + [line]


def check_text(page, report):
    w, h, pix = read_pgm(page)
    lines = open(report, "rb").read().decode("utf-8").split("\r\n")
    while lines and not lines[-1].strip():
        lines.pop()
    got = lines_of_ink(pix, w)
    if not got:
        return "no text on the page"
    # The character width from the title line, the first; then the rows the lines take.
    cw = (got[0][3] - LEFT) / len(lines[0].rstrip())
    rows = [row for ln in lines for row in wrap(ln, int((RIGHT - LEFT) / cw))]
    full = [(k, ln) for k, ln in enumerate(rows) if ln.strip()]
    if len(got) != len(full):
        return "%d lines of ink for %d lines of text" % (len(got), len(full))
    # The line height from the first and last lines, then every line in its place.
    (k0, _), (k1, _) = full[0], full[-1]
    pitch = (got[-1][0] - got[0][0]) / (k1 - k0)
    if pitch * 72 / 100 < 10:
        return "lines %.1f points apart: the text is too small to read" % (pitch * 72 / 100)
    for (k, ln), (top, _, _, _) in zip(full, got):
        if abs(top - (got[0][0] + (k - k0) * pitch)) > 3:
            return "line %d (%r) stands at y %d, not one line height after the one before" % (k + 1, ln, top)
    # Fixed pitch: each line's ink runs from its first to its last character's cell.
    for (k, ln), (_, _, l, r) in zip(full, got):
        lead, end = len(ln) - len(ln.lstrip()), len(ln.rstrip())
        if abs(l - (LEFT + lead * cw)) > cw or abs(r - (LEFT + end * cw)) > cw:
            return "line %d (%r) has its ink at x %d..%d, not %d..%d" % (k + 1, ln, l, r, LEFT + lead * cw,
                                                                        LEFT + end * cw)
    # The header: "Road" at the left, "Page 1" ending at the right margin, above the top margin.
    head = bands(pix, w, int(TOP - pitch - 4), TOP, LEFT - 5, (LEFT + RIGHT) // 2)
    tail = bands(pix, w, int(TOP - pitch - 4), TOP, (LEFT + RIGHT) // 2, RIGHT + 5)
    if not head or abs(head[0][2] - LEFT) > cw or abs(head[0][3] - (LEFT + 4 * cw)) > cw:
        return "no \"Road\" at the header's left: %s" % (head,)
    if not tail or abs(tail[0][3] - RIGHT) > cw or abs(tail[0][3] - tail[0][2] - 6 * cw) > 2 * cw:
        return "no \"Page 1\" at the header's right: %s" % (tail,)
    return None


def check_outline(page, width, height, hx, hy, radius):
    global INK
    INK = 220  # the outline's hair lines
    w, h, pix = read_pgm(page)
    xs, ys = [], []
    for y in range(TOP, BOTTOM):
        for x in range(LEFT, RIGHT):
            if dark(pix, w, x, y):
                xs.append(x)
                ys.append(y)
    if not xs:
        return "no ink in the printable area"
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    if abs((x1 - x0) - width * 100) > 5 or abs((y1 - y0) - height * 100) > 5:
        return "the outline is %.2f x %.2f in, not %.3f x %.3f" % ((x1 - x0) / 100, (y1 - y0) / 100, width, height)
    if abs((x0 + x1) / 2 - (LEFT + RIGHT) / 2) > 5 or abs((y0 + y1) / 2 - (TOP + BOTTOM) / 2) > 5:
        return "the outline's middle is (%d, %d), not the printable area's" % ((x0 + x1) / 2, (y0 + y1) / 2)
    # The ring: ink all round at its radius from its centre, none at the centre.
    cx, cy, rr = x0 + hx * 100, y1 - hy * 100, radius * 100
    ring = sum(1 for dx, dy in ((rr, 0), (-rr, 0), (0, rr), (0, -rr))
               if any(dark(pix, w, int(round(cx + dx + e)), int(round(cy + dy + f)))
                      for e in (-1, 0, 1) for f in (-1, 0, 1)))
    if ring < 4 or dark(pix, w, int(round(cx)), int(round(cy))):
        return "no hole ring of radius %.1f at (%d, %d)" % (rr, cx, cy)
    return None


if __name__ == "__main__":
    if sys.argv[1] == "text":
        error = check_text(sys.argv[2], sys.argv[3])
    else:
        error = check_outline(sys.argv[2], *map(float, sys.argv[3:8]))
    if error:
        print(error)
        sys.exit(1)
