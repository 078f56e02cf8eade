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
from pix import K, C, R, W  # noqa: E402
import things  # noqa: E402
import grids  # noqa: E402
from common import save_set, frame_sprites, diff_box, assert_inside, Screen  # noqa: E402
from common import preview, previews, run  # noqa: E402
import x07_town  # noqa: E402


QUIET = grids.read("quiet")


def fir(img, lit):
    """The tall fir, its star at the top; lit, its lights and the presents beneath it."""
    grids.stamp(img, QUIET["fir"], 251, 84)
    grids.stamp(img, QUIET["star"], 273, 85)
    if lit:
        grids.stamp(img, QUIET["lights"], 251, 84)
        grids.stamp(img, QUIET["red present"], 255, 166)
        grids.stamp(img, QUIET["cyan present"], 288, 168)


CAROLERS = [(78, R, C), (140, C, R), (202, W, R)]  # centres on screen, hat, coat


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
    return x07_town.town(window_lit=True, star_lit=True, ride_passed=True)


def snowbank(img):
    """A drift along the back of the street, under the singers only (x 30 to 251, the
    carolers' box): a white crest thinning into the dark through a 2 x 2 weave, its shaded
    body cyan so that the singers' white stockings stand out on it."""
    def crest(x):
        return 164 + 3 * math.sin(x / 23.0) + 2 * math.sin(x / 9.0)
    for x in range(30, 252):
        # it rises gently out of the street's snow and sinks back into it before the fir,
        # whose box is drawn first and alone: no edge shows where either box begins
        top = int(crest(x) + max(0, 64 - x) * 0.5 + max(0, x - 222) * 0.55)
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
