#!/usr/bin/env python3
"""X10C: the quarter-page graphics, dark on white (they print inverted, so the ground
stays paper and the lines come out as ink). Each is 40 x 88 (160 x 88 pixels); the
bottom-left 8 x 8 pixels stay plain for the label.

 1  a Christmas tree
 2  a wreath with a bow
 3  two bells with holly
 4  a snowman
 5  the tree again, for the printout of choice 1"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import things  # noqa: E402
from common import save_set, Screen, run, preview, previews  # noqa: E402

GW, GH = 160, 88


def blank():
    img = Img(GW, GH, W)
    return img


def tree(for_print=False):
    img = blank()
    cx = 80
    tiers = [(10, 34, 16), (24, 54, 28), (40, 76, 42)]
    for top, bot, half in tiers:
        img.poly([(cx, top - 2), (cx + half + 2, bot + 1), (cx - half - 2, bot + 1)], K)
    for top, bot, half in tiers:
        img.poly([(cx, top), (cx + half, bot), (cx - half, bot)], W)
        for x in range(cx - half + 3, cx + half - 2, 7):
            img.set(x, bot - 1, K)
    for y0, half in ((30, 10), (48, 20), (68, 32)):
        pts = [(cx + t, y0 + 3 - 3 * math.cos(t / half * math.pi / 2)) for t in range(-half, half + 1, 2)]
        img.polyline(pts, C)
    for bx, by, c in ((72, 28, R), (88, 40, R), (70, 50, K), (94, 60, K), (62, 66, R), (82, 70, R), (104, 72, K), (56, 74, K)):
        img.ellipse(bx, by, 2.5, 2.5, K)
        img.ellipse(bx, by, 1.5, 1.5, c)
    img.rect(cx - 5, 77, cx + 5, 84, K)
    img.rect(cx - 3, 78, cx + 3, 84, R)
    star(img, cx, 8, 7, K)
    star(img, cx, 8, 4.5, R)
    things.gift(img, 40, 76, 56, 85, R, K)
    things.gift(img, 104, 78, 118, 85, C, K)
    img.hline(20, 140, 86, K)
    if for_print:
        # the printed tree has a few sparkles around it
        for x, y in ((30, 20), (130, 18), (24, 52), (136, 50)):
            things.sparkle(img, x, y, K, 2)
    return img


def wreath():
    img = blank()
    cx, cy = 80, 42
    img.ellipse(cx, cy, 34, 34, K)
    img.ellipse(cx, cy, 32, 32, C)
    img.ellipse(cx, cy, 18, 18, K)
    img.ellipse(cx, cy, 16, 16, W)
    for a in range(0, 360, 30):
        r = 25
        x, y = cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))
        img.line(x - 3, y - 2, x + 3, y + 2, K)
        img.ellipse(cx + 28 * math.cos(math.radians(a + 15)), cy + 28 * math.sin(math.radians(a + 15)), 2, 2, R)
    # bow
    img.poly([(cx, cy + 30), (cx - 16, cy + 22), (cx - 16, cy + 38)], K)
    img.poly([(cx, cy + 30), (cx + 16, cy + 22), (cx + 16, cy + 38)], K)
    img.poly([(cx - 1, cy + 30), (cx - 14, cy + 24), (cx - 14, cy + 36)], R)
    img.poly([(cx + 1, cy + 30), (cx + 14, cy + 24), (cx + 14, cy + 36)], R)
    img.rect(cx - 3, cy + 27, cx + 3, cy + 33, K)
    return img


def bells():
    img = blank()
    things.bell(img, 57, 16, 50, 22, W, K, C, swing=-5)
    things.bell(img, 105, 16, 50, 22, W, K, C, swing=5)
    img.rect(60, 8, 102, 12, K)
    img.rect(61, 9, 101, 11, R)
    # holly and berries where the bells are tied
    leaf = ["....kkkk......", "..kkcccckk....", "kkcccccccckkkk", "kkcccccccccckk",
            "....kkcccckk..", "......kkkk...."]
    img.art(leaf, 54, 2, cmap={"k": K})
    img.art(leaf, 94, 2, cmap={"k": K}, flip=True)
    for bx in (76, 81, 86):
        img.ellipse(bx, 6, 3, 3, K)
        img.ellipse(bx, 6, 2, 2, R)
    img.hline(20, 140, 80, K)
    return img


def snowman():
    img = blank()
    cx = 80
    for r, cy in ((17, 62), (12, 36), (8, 19)):
        img.ellipse(cx, cy, r + 1, r + 1, K)
        img.ellipse(cx, cy, r, r, W)
    img.rect(cx - 12, 9, cx + 12, 11, K)
    img.rect(cx - 8, 0, cx + 8, 10, K)
    img.rect(cx - 8, 6, cx + 8, 7, R)
    img.rect(cx - 4, 16, cx - 3, 17, K)
    img.rect(cx + 3, 16, cx + 4, 17, K)
    img.poly([(cx, 20), (cx + 9, 21.5), (cx, 23)], R)
    img.rect(cx - 11, 27, cx + 11, 30, R)
    img.rect(cx + 4, 30, cx + 8, 40, R)
    for y in (36, 42, 48):
        img.rect(cx - 1, y, cx + 1, y + 1, K)
    img.line(cx - 13, 36, cx - 34, 24, K, 2)
    img.line(cx + 13, 36, cx + 34, 26, K, 2)
    img.line(cx - 30, 26, cx - 34, 20, K)
    img.line(cx + 30, 28, cx + 36, 22, K)
    img.hline(24, 136, 80, K)
    for x, y in ((30, 14), (128, 12), (40, 40), (120, 46), (22, 62), (140, 70), (110, 26)):
        img.set(x, y, C)
        img.set(x - 1, y, C)
        img.set(x + 1, y, C)
        img.set(x, y - 1, C)
        img.set(x, y + 1, C)
    return img


def main():
    sprites = [tree(), wreath(), bells(), snowman(), tree(for_print=True)]
    for s in sprites:
        assert all(s.get(x, y) == W for x in range(8) for y in range(GH - 8, GH)), "label corner"
    # graphics 3 and 4 stand at row 110; the picker's prompt bar covers rows 192 and below
    for s in sprites[2:4]:
        assert all(s.get(x, y) == W for x in range(GW) for y in range(82, GH)), "under the prompt"
    save_set("X10C", sprites)
    if not previews():
        return
    s = Screen()
    for spr, (c, r) in zip(sprites, ((0, 0), (40, 0), (0, 110), (40, 110))):
        s.draw(spr, c, r, clip=False)
    preview(s, "x10.png")


if __name__ == "__main__":
    run(main, __doc__)
