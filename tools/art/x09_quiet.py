#!/usr/bin/env python3
"""X09C: the quiet scene, set one by one over the black street the ride left.

 1  a dove flying in                                   14 x 30 at (63, 74)
 2  a little pine with presents                        14 x 76 at (63, 106)
 3  three candles among holly, not yet lit              30 x 90 at (7, 12)
 4  the same candles lit (same size and place as 3)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside  # noqa: E402


def dove():
    img = Img(56, 30, K)
    # body and tail
    img.ellipse(30, 17, 13, 6, W)
    img.poly([(18, 15), (4, 10), (6, 16), (3, 21), (18, 20)], W)
    img.ellipse(43, 13, 5, 4.5, W)
    img.poly([(47, 13), (53, 14), (47, 15)], R)
    img.set(44, 12, K)
    # raised wing
    img.poly([(24, 14), (30, 1), (40, 3), (36, 14)], W)
    img.line(28, 6, 37, 6, C)
    img.line(27, 10, 36, 10, C)
    img.hline(20, 40, 21, C)
    # olive sprig
    img.line(51, 15, 50, 24, C)
    for y in (17, 20, 23):
        img.ellipse(48, y, 2, 1, C)
        img.ellipse(53, y + 1, 2, 1, C)
    return img


def little_tree():
    img = Img(56, 76, K)
    things.pine(img, 28, 62, 56, 40, tiers=3)
    star(img, 28, 6, 5, R)
    star(img, 28, 6, 3, W)
    for bx, by, c in ((22, 30, R), (33, 38, W), (20, 48, W), (36, 52, R), (28, 44, R)):
        img.ellipse(bx, by, 1.5, 1.5, c)
    things.gift(img, 6, 62, 20, 74, R, W)
    things.gift(img, 36, 64, 50, 74, C, R)
    img.hline(0, 55, 75, W)
    return img


def candles(lit):
    img = Img(120, 90, K)
    # holly ring at the base
    base = 80
    for x, flip in ((10, False), (38, True), (62, False), (90, True)):
        leaf = ["....cccc......", "..cccccccc....", "cccccccccccccc", "..cccccccccccc",
                "....cccccccc..", "......cccc...."]
        img.art(leaf, x, base - 2, flip=flip)
    for bx in (30, 48, 70, 88):
        img.ellipse(bx, base + 1, 2.5, 2.5, R)
        img.set(bx - 1, base, W)
    for cx, h in ((32, 38), (60, 54), (88, 38)):
        top = base - h
        img.rect(cx - 7, top, cx + 7, base - 2, K)
        img.rect(cx - 6, top + 1, cx + 6, base - 2, W if cx != 60 else R)
        img.rect(cx + 3, top + 1, cx + 6, base - 2, C if cx != 60 else W)
        img.vline(cx, top - 5, top, C)
        if lit:
            img.ellipse(cx, top - 10, 4.5, 8, R)
            img.poly([(cx, top - 20), (cx + 4, top - 10), (cx, top - 4), (cx - 4, top - 10)], R)
            img.poly([(cx, top - 15), (cx + 2, top - 9), (cx, top - 5), (cx - 2, top - 9)], W)
            for dx, dy in ((-9, -12), (9, -12), (0, -25)):
                things.sparkle(img, cx + dx, top + dy, W if dy == -25 else C, 1)
            img.poly([(cx - 6, top + 1), (cx - 3, top + 1), (cx - 4, top + 8)], W if cx != 60 else R)
    return img


def main():
    c0, c1 = candles(False), candles(True)
    sprites = [dove(), little_tree(), c0, c1]
    save_set("X09C", sprites)
    s = framed_screen()
    s.draw(sprites[0], 63, 74)
    s.draw(sprites[2], 7, 12)
    s.draw(sprites[1], 63, 106)
    s.draw(sprites[3], 7, 12)
    s.save("/tmp/x09.png")


if __name__ == "__main__":
    main()
