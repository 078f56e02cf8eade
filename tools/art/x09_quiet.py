#!/usr/bin/env python3
"""X09C: the quiet scene, set one by one over the town and the street the ride left.

 1  the town's tall fir in the street, its star shining      14 x 114 at (63, 74)
 2  the fir's lights come on, presents beneath (lower part)   14 x 82 at (63, 106)
 3  the carolers close by, candles in hand, not yet lit        56 x 176 at (7, 12)
 4  the same with the candles lit, a glow on their faces      56 x 176 at (7, 12)

All four are cut from drawings of the whole screen in each state, over the town as the
ride leaves it (star and window lit, black street, the snow along the bottom), so their
edges match what lies beside them."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import things  # noqa: E402
import grids  # noqa: E402
from common import save_set, frame_sprites, diff_box, assert_inside, Screen  # noqa: E402
from common import preview, previews, run  # noqa: E402
import x07_town  # noqa: E402


def dove():
    """A white dove flying right with an olive sprig, 56 x 27, its wing raised."""
    img = Img(56, 27, K)
    # tail fan
    img.poly([(19, 15), (3, 11), (1, 15), (4, 18), (1, 22), (19, 21)], W)
    img.line(5, 17, 16, 18, C)
    # body and breast
    img.ellipse(31, 18, 13, 5.5, W)
    img.line(21, 22, 39, 22, C)
    img.line(24, 23, 36, 23, C)
    # head and beak
    img.ellipse(44, 13, 5, 4.5, W)
    img.ellipse(41, 17, 4, 3, W)
    img.poly([(48, 12), (54, 14), (48, 16)], R)
    img.rect(45, 11, 46, 12, K)
    # the raised wing, one sweep from the shoulder up and back, its feather tips notched
    wing = [(22, 16), (16, 10), (11, 5), (10, 3), (15, 3), (20, 1), (26, 0), (31, 1), (35, 4),
            (38, 9), (39, 16)]
    img.poly(wing, W)
    for nx, ny in ((14, 4), (19, 2), (25, 1)):
        img.line(nx, ny, nx + 2, ny + 3, K)
    for fx in (18, 24, 30):
        img.line(fx, ny + 6, fx + 3, 12, C)
    img.line(23, 15, 39, 15, C)
    img.ellipse(31, 18, 10, 2, W)
    # olive sprig in the beak
    img.line(51, 15, 49, 25, C)
    for ly, side in ((18, -1), (20, 1), (23, -1), (25, 1)):
        img.ellipse(50 + side * 3, ly, 1.5, 1, C)
    img.set(49, 26, R)
    img.set(53, 21, R)
    return img


def scaled2(img):
    o = Img(img.w * 2, img.h * 2, K)
    for y in range(o.h):
        for x in range(o.w):
            o.px[y * o.w + x] = img.px[(y // 2) * img.w + x // 2]
    return o


TREE_X, TREE_TOP = 279, 86   # the fir's centre and the top of its star


def fir(img, lit):
    things.pine(img, TREE_X, 178, 86, 50, tiers=4)
    star(img, TREE_X, TREE_TOP + 5, 6, R)
    star(img, TREE_X, TREE_TOP + 5, 4, W)
    if lit:
        for bx, by, c in ((272, 122, R), (286, 128, W), (268, 144, W), (290, 150, R),
                          (279, 138, R), (262, 162, R), (296, 166, W), (279, 158, W)):
            img.ellipse(bx, by, 1.5, 1.5, K)
            img.rect(bx - 1, by - 1, bx, by, c)
        things.gift(img, 256, 166, 270, 177, R, W)
        things.gift(img, 288, 168, 302, 177, C, R)


CAROLERS = [(78, R, C), (140, C, R), (202, W, R)]  # centres on screen, hat, coat


QUIET = grids.read("quiet")


def big_caroler(img, cx, floor, hat, coat, lit):
    """A caroler close by, 73 rows tall, facing right, a candle held before her; cx is
    the middle of her coat, floor the row she stands on."""
    scarf = R if coat != R else C
    g = QUIET["big caroler"]
    x0, y0 = cx - 16, floor - len(g) + 1
    grids.stamp(img, g, x0, y0, {"h": hat, "o": coat, "p": (coat, K), "s": scarf})
    if lit:
        grids.stamp(img, QUIET["flame"], x0 + 30, y0 + 11)


def carolers(img, lit):
    for cx, hat, coat in CAROLERS:
        big_caroler(img, cx, 178, hat, coat, lit)


def street():
    """The screen as the ride leaves it: the town above row 77, black below, the snow."""
    return x07_town.town(window_lit=True, star_lit=True)


def snowbank(img):
    """A drift along the back of the street, from x 30 where the scene's sprites begin:
    a white crest thinning into the dark through a 2 x 2 weave, its shaded body cyan so
    that the singers' white stockings stand out on it."""
    def crest(x):
        return 164 + 3 * math.sin(x / 23.0) + 2 * math.sin(x / 9.0)
    for x in range(30, 308):
        # it rises gently out of the street's snow, so no edge shows where the box begins
        top = int(crest(x) + max(0, 64 - x) * 0.5)
        for y in range(top, 179):
            if y < top + 2:
                if (x + y) % 2 == 0:
                    img.set(x, y, W)
            elif y < top + 4:
                img.set(x, y, W)
            elif y < top + 6:
                img.set(x, y, C if (x + y) % 2 else W)
            else:
                img.set(x, y, C)
    # a few flakes hang in the still air between the roofs and the singers
    things.starfield(img, 30, 80, 300, 150, 38, seed=9)


def main():
    bg = street()
    quiet = bg.copy()
    snowbank(quiet)
    bg = quiet
    tree = bg.copy()
    fir(tree, False)
    tree_lit = bg.copy()
    fir(tree_lit, True)
    assert_inside(diff_box(bg, tree), (252, 74, 56, 114), "fir")
    assert_inside(diff_box(tree, tree_lit), (252, 106, 56, 82), "fir's lights")
    unlit, lit = tree_lit.copy(), tree_lit.copy()
    carolers(unlit, False)
    carolers(lit, True)
    RC = (28, 12, 224, 176)
    assert_inside(diff_box(tree_lit, unlit), RC, "carolers")
    assert_inside(diff_box(tree_lit, lit), RC, "lit candles")
    sprites = [tree.crop(252, 74, 56, 114), tree_lit.crop(252, 106, 56, 82),
               unlit.crop(*RC), lit.crop(*RC)]
    save_set("X09C", sprites)
    if not previews():
        return
    s = Screen()
    s.img = bg.copy()
    f = frame_sprites()
    for spr, at in zip(f, ((0, 0), (77, 11), (0, 189), (0, 11))):
        s.draw(spr, *at, clip=False)
    s.draw(sprites[0], 63, 74)
    s.draw(sprites[2], 7, 12)
    s.draw(sprites[1], 63, 106)
    preview(s, "x09_unlit.png")
    s.draw(sprites[3], 7, 12)
    preview(s, "x09.png")


if __name__ == "__main__":
    run(main, __doc__)
