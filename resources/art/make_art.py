#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws every bitmap Quillet ships and writes them into resources/.

The pictures are tiny, so most are laid out by hand as character grids
(one character per pixel); the program icon, needed at many sizes, is
drawn from a few integer shapes instead, and once more as a scalable SVG.
Every picture the program shows also gets a twice-as-large version,
NAME@2x.png, for screens that scale by two: the hand-drawn grids are
enlarged with the Scale2x rule, which keeps their flat palette colours but
smooths diagonal edges into finer steps, so the result is a real
double-resolution drawing rather than a blurry or blocky copy.  Only the
standard library is used so anybody can rerun this without extra packages;
the build itself uses the committed files.

    python3 resources/art/make_art.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)

# The classic 16-colour palette.  The small pictures keep to it so they
# look at home next to the bar's other flat-coloured chrome.
BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)
NAVY = (0, 0, 128)
PURPLE = (128, 0, 128)
TEAL = (0, 128, 128)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
AQUA = (0, 255, 255)
WHITE = (255, 255, 255)

# The tile is deliberately outside the palette: it has to stay faint
# behind the notes, and the palette has no pastels.
TILE_BLUE = (140, 198, 255)
TILE_PINK = (255, 189, 189)

CLEAR = None  # fully transparent pixel


# --------------------------------------------------------------------------
# PNG output

def _chunk(kind, data):
    body = kind + data
    return (struct.pack(">I", len(data)) + body
            + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))


def write_png(relpath, rows, alpha):
    """rows: list of rows of (r, g, b) tuples or CLEAR.

    alpha=False writes 24-bit RGB (CLEAR is not allowed there), alpha=True
    writes 32-bit RGBA.  No time or text chunks, so reruns are byte-stable
    and the committed files only change when the drawing does.
    """
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        if len(row) != width:
            raise ValueError("%s: ragged row" % relpath)
        raw.append(0)  # filter type: none
        for px in row:
            if alpha:
                raw.extend((0, 0, 0, 0) if px is CLEAR else (*px, 255))
            else:
                if px is CLEAR:
                    raise ValueError("%s: transparency in opaque image" % relpath)
                raw.extend(px)
    colour_type = 6 if alpha else 2
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))
    path = os.path.join(RES, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote %s (%dx%d)" % (relpath, width, height))


def from_grid(text, legend, width=None, height=None):
    """Turns a character grid into pixel rows; the size is checked so a
    slipped keystroke in a grid cannot silently change an image's size."""
    lines = [ln for ln in text.strip("\n").split("\n")]
    lines = [ln.rstrip() for ln in lines]
    w = max(len(ln) for ln in lines)
    if width is not None:
        if w > width:
            raise ValueError("grid wider than %d" % width)
        w = width
    if height is not None and len(lines) != height:
        raise ValueError("grid has %d rows, wanted %d" % (len(lines), height))
    return [[legend[ch] for ch in ln.ljust(w, ".")] for ln in lines]


def canvas(w, h, fill):
    return [[fill] * w for _ in range(h)]


def scale2x(rows):
    """The Scale2x (EPX) enlargement: each pixel becomes four, and where two
    neighbours of a corner agree with each other but not with the other two,
    that corner takes their colour.  Straight edges stay straight and sharp,
    diagonal ones get steps half as large; no new colours appear."""
    h, w = len(rows), len(rows[0])
    out = canvas(2 * w, 2 * h, None)
    for y in range(h):
        for x in range(w):
            p = rows[y][x]
            a = rows[y - 1][x] if y > 0 else p          # above
            b = rows[y][x + 1] if x + 1 < w else p      # right
            c = rows[y][x - 1] if x > 0 else p          # left
            d = rows[y + 1][x] if y + 1 < h else p      # below
            out[2 * y][2 * x] = a if (c == a and c != d and a != b) else p
            out[2 * y][2 * x + 1] = b if (a == b and a != c and b != d) else p
            out[2 * y + 1][2 * x] = c if (d == c and d != b and c != a) else p
            out[2 * y + 1][2 * x + 1] = d if (b == d and b != a and d != c) else p
    return out


def write_both(relpath, rows, alpha):
    """The picture and its double, NAME@2x.png beside it."""
    write_png(relpath, rows, alpha)
    stem, ext = os.path.splitext(relpath)
    write_png(stem + "@2x" + ext, scale2x(rows), alpha)


# --------------------------------------------------------------------------
# Background tile

# A small two-pixel-stroke face; only the letters of the name are needed.
# '#' is ink.  Every glyph sits on a 12-row cap/ascender box; Q's tail
# hangs below it.
GLYPHS = {
    "Q": """
..######..
.########.
###....###
##......##
##......##
##......##
##......##
##......##
##...##.##
###...####
.#########
..########
.........##
""",
    "u": """
..........
..........
..........
..........
##....##
##....##
##....##
##....##
##....##
##...###
.#######
..###.##
""",
    "i": """
..
##
##
..
##
##
##
##
##
##
##
##
""",
    "l": """
##
##
##
##
##
##
##
##
##
##
##
##
""",
    "e": """
........
........
........
........
..####..
.##..##.
##....##
########
##......
##....##
.##..##.
..####..
""",
    "t": """
......
......
.##...
.##...
######
.##...
.##...
.##...
.##...
.##...
.##..#
..###.
""",
}


def stamp_word(img, word, x, y, colour, gap=2):
    for ch in word:
        lines = GLYPHS[ch].strip("\n").split("\n")
        w = max(len(ln) for ln in lines)
        for dy, ln in enumerate(lines):
            for dx, c in enumerate(ln):
                if c == "#":
                    img[y + dy][x + dx] = colour
        x += w + gap
    return x


def word_width(word, gap=2):
    total = 0
    for ch in word:
        total += max(len(ln) for ln in GLYPHS[ch].strip("\n").split("\n"))
    return total + gap * (len(word) - 1)


def make_tile():
    w, h = 56, 37
    img = canvas(w, h, WHITE)
    # "Quil" up and to the left, "let" down and to the right, so that a row
    # of tiles reads as the name stepping along the bar.  Both halves keep
    # a white margin so neighbouring tiles never make letters touch.
    stamp_word(img, "Quil", 3, 2, TILE_BLUE)
    stamp_word(img, "let", w - 3 - word_width("let"), 21, TILE_PINK)
    write_both("tile.png", img, alpha=False)


# --------------------------------------------------------------------------
# Clock (reminder set)

CLOCK = """
..................
.......#####......
.....##ooooo##....
....#oooo#oooo#...
....#oooo#oooo#...
...#ooooo#ooooo#..
...#-oooo#####o#..
...#ooooooooooo#..
....#ooooooooo#...
....#ooooooooo#...
.....##oo-oo##....
.......#####......
..................
"""


def make_clock():
    legend = {".": BLUE, "#": BLACK, "o": WHITE, "-": GREY}
    write_both("clock.png", from_grid(CLOCK, legend, 18, 13), alpha=False)


# --------------------------------------------------------------------------
# Key (locked / secret note)

KEY = """
..................
..................
....###...........
..##yyy##.........
.#yyyyyyy#........
.#yy...yy#########
.#yy...yyyyyyyyyy#
.#ys...ysssssssss#
..#sssss###yy###y#
..##sss##.#ss#.#s#
....###...####.#s#
...............###
..................
"""


def make_key():
    legend = {".": RED, "#": BLACK, "y": YELLOW, "s": SILVER}
    write_both("key.png", from_grid(KEY, legend, 18, 13), alpha=False)


# --------------------------------------------------------------------------
# Scroll arrows

def make_arrows():
    w, h = 17, 12
    # Base 15 wide on row 2, one pixel narrower per side per row, so the
    # point lands on a single pixel in the centre column.
    down = canvas(w, h, CLEAR)
    for i in range(8):
        for x in range(1 + i, 16 - i):
            down[2 + i][x] = BLACK
    up = [row[:] for row in reversed(down)]
    write_both("arrow_down.png", down, alpha=True)
    write_both("arrow_up.png", up, alpha=True)


# --------------------------------------------------------------------------
# Pointing-hand cursor.  The code uses (12, 1) as the hot spot, which is
# the top pixel of the index finger below.

HAND = """
................................
...........###..................
..........#ooo#.................
..........#ooo#.................
..........#ooo#.................
..........#ooo#.................
..........#ooo#.................
..........#ooo#.................
..........#ooo###...............
..........#ooo#ooo##............
..........#ooo#ooo#o##..........
..........#ooo#ooo#ooo###.......
..........#ooo#ooo#ooo#oo#......
...###....#ooo#ooo#ooo#oo#......
..#ooo#...#ooooooooooooooo#.....
..#oooo#..#ooooooooooooooo#.....
...#oooo#.#ooooooooooooooo#.....
....#oooo##ooooooooooooooo#.....
.....#ooooooooooooooooooo#......
......#oooooooooooooooooo#......
.......#oooooooooooooooo#.......
........#ooooooooooooooo#.......
.........#ooooooooooooo#........
.........#ooooooooooooo#........
.........###############........
.........#ooooooooooooo#........
.........#ooooooooooooo#........
.........###############........
................................
................................
................................
................................
"""


def make_hand():
    legend = {".": CLEAR, "#": BLACK, "o": WHITE}
    img = from_grid(HAND, legend, 32, 32)
    if img[1][12] != BLACK or img[0][12] is not CLEAR:
        raise ValueError("hand fingertip moved away from the hot spot")
    write_both("hand.png", img, alpha=True)
    # At twice the size the hot spot (12, 1) is (24, 2): still the fingertip.
    if scale2x(img)[2][24] != BLACK or scale2x(img)[0][24] is not CLEAR:
        raise ValueError("hand@2x fingertip moved away from the hot spot")


# --------------------------------------------------------------------------
# Program icon: a yellow note with a folded lower-right corner and blue
# lines of writing.

def draw_note(n):
    """The icon at n x n pixels.  Every measure is in sixteenths of the
    size, so all four sizes are the same picture rather than rescaled
    bitmaps (nearest-neighbour scaling would smear the 45-degree fold)."""
    u = n // 16                      # one 16-pixel-grid cell in pixels
    t = max(1, n // 32)              # outline thickness
    img = canvas(n, n, CLEAR)
    left, top = u, u
    right, bottom = n - 2 * u - 1, n - 2 * u - 1   # inclusive sheet edge
    fold = 4 * u + t // 2            # leg length of the turned-up corner

    def cut(x, y):
        # Beyond the diagonal of the folded corner nothing of the sheet is left.
        return (x - (right - fold)) + (y - (bottom - fold)) > fold

    def on_diagonal(x, y):
        # A 45-degree edge looks thicker than a straight one of the same
        # pixel count, so it gets 2t-1 steps to match the other outlines.
        d = (x - (right - fold)) + (y - (bottom - fold))
        return fold - (2 * t - 1) < d <= fold

    # Shadow first so the sheet covers most of it.
    for y in range(top + u, bottom + u + 1):
        for x in range(left + u, right + u + 1):
            if not cut(x - u, y - u):
                img[y][x] = GREY

    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if cut(x, y):
                continue
            edge = (x < left + t or x > right - t or y < top + t
                    or y > bottom - t or on_diagonal(x, y))
            img[y][x] = BLACK if edge else YELLOW

    # The folded flap: a triangle whose right angle points back into the
    # sheet, silver so it reads as the paper's pale underside.
    fx, fy = right - fold, bottom - fold
    for y in range(fy, bottom + 1):
        for x in range(fx, right + 1):
            if (x - fx) + (y - fy) > fold:
                continue
            # At 16 pixels an outlined hypotenuse would leave almost no
            # silver, so there the flap meets the shadow directly.
            on_edge = (x < fx + t or y < fy + t
                       or (n > 16 and on_diagonal(x, y)))
            img[y][x] = BLACK if on_edge else SILVER

    # Writing: four lines broken into "words", the lower ones short enough
    # to stop before the fold.  Word breaks differ per line to look written.
    lh = max(1, u // 2)              # line thickness
    words = [[(0, 3), (4, 8)], [(0, 5), (6, 8)], [(0, 2), (3, 7)], [(0, 4)]]
    for i, line in enumerate(words):
        y0 = top + 3 * u + i * int(2.5 * u) if n >= 48 else top + (3 + 2 * i) * u
        x_start = left + 2 * u
        for a, b in line:
            for y in range(y0, y0 + lh):
                for x in range(x_start + a * u, x_start + b * u):
                    if img[y][x] == YELLOW:
                        img[y][x] = BLUE
    return img


ICON_SIZES = (16, 32, 48, 64, 128, 256)


def make_icons():
    for n in ICON_SIZES:
        write_png("icons/hicolor/%dx%d/apps/quillet.png" % (n, n),
                  draw_note(n), alpha=True)
    # The window icon at twice its two sizes, for screens that scale by two.
    for n in (16, 32):
        write_png("icons/hicolor/%dx%d@2/apps/quillet.png" % (n, n),
                  draw_note(2 * n), alpha=True)
    make_svg_icon()


def _hex(colour):
    return "#%02x%02x%02x" % colour


def make_svg_icon():
    """The same note as draw_note, in the 16-unit grid it is measured in, as
    vector shapes: a shadow, the sheet with its corner turned up, the flap,
    four lines of writing."""
    left, top, right, bottom = 1, 1, 14, 14      # the sheet's outer edges
    fold = 4                                     # legs of the turned-up corner
    t = 0.5                                      # outline thickness
    sheet = "%g,%g %g,%g %g,%g %g,%g %g,%g" % (
        left, top, right, top, right, bottom - fold,
        right - fold, bottom, left, bottom)
    shadow = "%g,%g %g,%g %g,%g %g,%g %g,%g" % (
        left + 1, top + 1, right + 1, top + 1, right + 1, bottom + 1 - fold,
        right + 1 - fold, bottom + 1, left + 1, bottom + 1)
    flap = "%g,%g %g,%g %g,%g" % (
        right - fold, bottom - fold, right, bottom - fold, right - fold, bottom)
    words = [[(0, 3), (4, 8)], [(0, 5), (6, 8)], [(0, 2), (3, 7)], [(0, 4)]]
    lines = []
    for i, line in enumerate(words):
        y = top + 3 + 2 * i
        for a, b in line:
            lines.append('  <rect x="%g" y="%g" width="%g" height="0.5" fill="%s"/>'
                         % (left + 2 + a, y, b - a, _hex(BLUE)))
    svg = "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
        'viewBox="0 0 16 16">',
        '  <title>Quillet</title>',
        '  <polygon points="%s" fill="%s"/>' % (shadow, _hex(GREY)),
        '  <polygon points="%s" fill="%s" stroke="%s" stroke-width="%g" '
        'stroke-linejoin="miter"/>' % (sheet, _hex(YELLOW), _hex(BLACK), t),
    ] + lines + [
        '  <polygon points="%s" fill="%s" stroke="%s" stroke-width="%g" '
        'stroke-linejoin="miter"/>' % (flap, _hex(SILVER), _hex(BLACK), t),
        '</svg>',
        ''])
    path = os.path.join(RES, "icons/hicolor/scalable/apps/quillet.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(svg)
    print("wrote icons/hicolor/scalable/apps/quillet.svg")


if __name__ == "__main__":
    make_tile()
    make_clock()
    make_key()
    make_arrows()
    make_hand()
    make_icons()
