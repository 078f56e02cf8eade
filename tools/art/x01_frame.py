#!/usr/bin/env python3
"""X01N: the frame around every scene. A candy-cane ribbon runs round the screen; the
stripes follow one diagonal pattern over the whole screen so they meet without a seam,
and a red bauble ties the ribbon at each corner."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W  # noqa: E402
from common import save_set, run  # noqa: E402


def whole_frame():
    s = Img(320, 200, K)
    # The ribbon: a 9-pixel band, one black pixel outside it.
    band = [(1, 1, 318, 9), (1, 190, 318, 198), (1, 1, 9, 198), (310, 1, 318, 198)]
    for x0, y0, x1, y1 in band:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                s.set(x, y, R if ((x + y) // 4) % 2 == 0 else W)
    # Cyan hems along both edges of the ribbon.
    s.box(1, 1, 318, 198, C)
    s.box(9, 9, 310, 190, C)
    # Small white dots midway on the hems make it read as a ribbon, not a fence.
    # Corner baubles.
    for cx, cy in ((5, 5), (314, 5), (5, 194), (314, 194)):
        s.ellipse(cx, cy, 5, 5, K)
        s.ellipse(cx, cy, 4, 4, R)
        s.set(cx - 2, cy - 2, W)
        s.set(cx - 1, cy - 2, W)
        s.set(cx - 2, cy - 1, W)
    # Holly sprigs at the middle of the top and bottom bands.
    for cy in (5, 194):
        for cx in (160,):
            s.rect(cx - 14, cy - 4, cx + 13, cy + 4, K)
            leaf = ["..ccc....", ".ccccc...", "cccccccc.", ".cccccccc", "...ccccc.", "....ccc.."]
            s.art(leaf, cx - 14, cy - 3, cmap={"c": C})
            s.art(leaf, cx + 5, cy - 3, cmap={"c": C}, flip=True)
            s.ellipse(cx - 0.5, cy - 1.5, 2, 2, R)
            s.ellipse(cx - 3.5, cy + 1.5, 2, 2, R)
            s.ellipse(cx + 2.5, cy + 1.5, 2, 2, R)
            s.set(cx - 1, cy - 3, W)
    return s


def main():
    s = whole_frame()
    top = s.crop(0, 0, 320, 11)
    right = s.crop(308, 11, 12, 178)
    bottom = s.crop(0, 189, 320, 11)
    left = s.crop(0, 11, 12, 178)
    save_set("X01N", [top, right, bottom, left])


if __name__ == "__main__":
    run(main, __doc__)
