#!/usr/bin/env python3
"""X11C: the big letters of the holiday message. Each is a 24 x 28 cell (6 bytes wide):
a bold white capital with a red shadow on black, so a line of them reads as one word
and, printed inverted, as solid ink letters. Sprite 27 is the blank cell.

Sprites 30 on are the accented capitals, in the order of the program's table of the
message's letters (ACCENTED below): the base capital two rows in three tall, standing on the
same baseline, with its accent above it in the same white and red; Ç keeps its whole C and
hangs its cedilla into the row below the cell (a letter is at most 30 rows tall), and Æ
is a whole letter."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, R, W  # noqa: E402
import strokefont  # noqa: E402
from common import save_set, run  # noqa: E402

CELL_W, CELL_H = 24, 28
UX, UY, PEN = 4, 3.5, 4

# The accented capitals, sprite 30 on; each is the base letter and its accent.
ACCENTED = "ÇÉÄÅÆÖÜÑÂÀÊËÈÏÎÌÔÒÛÙŸÁÍÓÚ"
BASE = {"Ç": "C", "Æ": "Æ"}
MARK = {"ÉÁÍÓÚ": "acute", "ÀÈÌÒÙ": "grave", "ÂÊÎÔÛ": "circumflex", "ÄËÏÖÜŸ": "diaeresis",
        "Å": "ring", "Ñ": "tilde"}
BASE_OF = {"ÄÅÂÀÁ": "A", "ÉÊËÈ": "E", "ÏÎÌÍ": "I", "ÖÔÒÓ": "O", "ÜÛÙÚ": "U", "Ÿ": "Y", "Ñ": "N"}

# The accents, drawn by hand ('#' white), each placed with its left edge at the given x in
# rows 0-3 above the shortened capital; the red shadow follows 2 right and 2 down, as the
# letters' own does.
ACCENTS = {
    "acute": (9, ["....####",
                  "...####.",
                  "..####..",
                  ".####..."]),
    "grave": (7, ["####....",
                  ".####...",
                  "..####..",
                  "...####."]),
    "circumflex": (5, ["....####....",
                       "...######...",
                       "..###..###..",
                       ".###....###."]),
    # Over the capital's two uprights (or the I's stem, both sides of it).
    "diaeresis": (2, ["####........####",
                      "####........####",
                      "####........####",
                      "................"]),
    "ring": (7, [".######.",
                 "###..###",
                 "###..###",
                 ".######."]),
    "tilde": (4, [".#####.....###",
                  "####.####..###",
                  "###...########",
                  "........#####."]),
}
BODY_TOP = 7                 # the shortened capital's top row; the accent's shadow ends at 5
BODY_UY = (26 - BODY_TOP - PEN + 1) / 6   # so its white ends on row 26, the others' baseline


def letter(ch):
    img = Img(CELL_W, CELL_H, K)
    if ch != " ":
        strokefont.draw(img, ch, 3, 3, UX, UY, PEN, R)
        strokefont.draw(img, ch, 1, 1, UX, UY, PEN, W)
    return img


def accent(img, name):
    x, rows = ACCENTS[name]
    for colour, dx in ((R, 2), (W, 0)):
        for y, row in enumerate(rows):
            for i, cell in enumerate(row):
                if cell == "#":
                    img.set(x + i + dx, y + dx, colour)


def cedilla(img):
    # A hook from the C's lower bow, over its shadow and into the row below the cell: one row
    # stays black above the accents of a line below.
    for y, row in enumerate(["..###...",
                             "....##..",
                             "..###..."]):
        for i, cell in enumerate(row):
            if cell == "#":
                img.set(7 + i, 26 + y, W)


def accented(ch):
    if ch == "Æ":
        return letter("Æ")
    if ch == "Ç":
        img = Img(CELL_W, CELL_H + 1, K)
        img.blit(letter("C"), 0, 0)
        cedilla(img)
        return img
    base = next(b for letters, b in BASE_OF.items() if ch in letters)
    mark = next(m for letters, m in MARK.items() if ch in letters)
    img = Img(CELL_W, CELL_H, K)
    strokefont.draw(img, base, 3, BODY_TOP + 2, UX, BODY_UY, PEN, R)
    strokefont.draw(img, base, 1, BODY_TOP, UX, BODY_UY, PEN, W)
    accent(img, mark)
    return img


def main():
    chars = [chr(ord("A") + i) for i in range(26)] + [" ", "'", "-"]
    save_set("X11C", [letter(ch) for ch in chars] + [accented(ch) for ch in ACCENTED])


if __name__ == "__main__":
    run(main, __doc__)
