#!/usr/bin/env python3
"""X11C: the big letters of the holiday message. Each is a 24 x 28 cell (6 bytes wide):
a bold white capital with a red shadow on black, so a line of them reads as one word
and, printed inverted, as solid ink letters. Sprite 27 is the blank cell."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, R, W  # noqa: E402
import strokefont  # noqa: E402
from common import save_set, run  # noqa: E402

CELL_W, CELL_H = 24, 28
UX, UY, PEN = 4, 3.5, 4


def letter(ch):
    img = Img(CELL_W, CELL_H, K)
    if ch != " ":
        strokefont.draw(img, ch, 3, 3, UX, UY, PEN, R)
        strokefont.draw(img, ch, 1, 1, UX, UY, PEN, W)
    return img


def main():
    chars = [chr(ord("A") + i) for i in range(26)] + [" ", "'", "-"]
    save_set("X11C", [letter(ch) for ch in chars])


if __name__ == "__main__":
    run(main, __doc__)
