"""Figures drawn pixel by pixel: the grids of palette letters in grids/*.txt.

A grid file holds named grids, each a heading line "== NAME" and then its rows, one letter
a pixel, every row as wide as the first:

    k c r w   black, cyan, red, white
    d e f     the dithers: red on black, white on cyan, cyan on black (STYLE.md)
    .         nothing: what lies behind stays
    other     a letter the caller maps to a colour (a coat, a hat) or to a pair of
              colours, a checker of its own (a coat's shadow side); else a mistake

Lines starting with '#' and blank lines between grids are comments."""

import os

from pix import K, C, R, W

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "grids")
SOLID = {"k": K, "c": C, "r": R, "w": W}
# The checkers: (colour on even squares, colour on odd), by the screen's own x + y.
DITHER = {"d": (R, K), "e": (W, C), "f": (C, K)}


def read(name):
    """The grids of grids/NAME.txt, by name."""
    grids, current, title = {}, None, None
    with open(os.path.join(HERE, name + ".txt")) as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("=="):
                title = line[2:].strip()
                assert title not in grids, f"{name}.txt:{number}: a second grid {title}"
                current = grids[title] = []
            elif line.startswith("#") or (not line.strip() and not current):
                continue
            elif not line.strip():
                current = None
            else:
                assert current is not None, f"{name}.txt:{number}: a row outside a grid"
                assert not current or len(line) == len(current[0]), \
                    f"{name}.txt:{number}: {title} row {len(current)} is {len(line)} wide, " \
                    f"not {len(current[0])}"
                current.append(line)
    return grids


def size(grid):
    return len(grid[0]), len(grid)


def stamp(img, grid, x, y, cmap=None, flip=False):
    """Draws a grid with its top-left at (x, y) of img; img's own (x, y) sets the dithers'
    phase, so a grid keeps its pattern wherever whole bytes move it."""
    extra = cmap or {}
    for j, row in enumerate(grid):
        if flip:
            row = row[::-1]
        for i, ch in enumerate(row):
            if ch == ".":
                continue
            px, py = x + i, y + j
            if ch in extra:
                v = extra[ch]
                img.set(px, py, v[(px + py) % 2] if isinstance(v, tuple) else v)
            elif ch in SOLID:
                img.set(px, py, SOLID[ch])
            elif ch in DITHER:
                img.set(px, py, DITHER[ch][(px + py) % 2])
            else:
                raise ValueError(f"grid letter {ch!r} at {i}, {j} has no colour")
