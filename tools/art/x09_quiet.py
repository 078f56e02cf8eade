#!/usr/bin/env python3
"""X09C: the quiet scene, set one by one over the town and the black street the ride left.

 1  a dove flying in over the street's snowy edge      14 x 30 at (63, 74)
 2  a little pine with presents                        14 x 76 at (63, 106)
 3  two tall candles in holly either side of the       30 x 90 at (7, 12)
    church steeple, not yet lit
 4  the same candles lit (same size and place as 3)

Sprites 1, 3 and 4 cover part of the town, so they are cut from the town as the ride
leaves it (star and window lit, the street lamp)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import things  # noqa: E402
from common import save_set, frame_sprites, diff_box, assert_inside, Screen  # noqa: E402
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


CANDLE_AT = (56, 128)  # screen x of the two candles, either side of the church steeple
CANDLE_BASE = 96       # last row of the candles, down on the dark street


def candles(img, lit):
    """Two tall candles in holly flanking the steeple of the town, drawn on the screen."""
    base = CANDLE_BASE
    for cx in CANDLE_AT:
        top = base - 56
        img.rect(cx - 7, top, cx + 7, base, K)
        img.rect(cx - 6, top + 1, cx + 6, base - 1, W)
        img.rect(cx + 3, top + 1, cx + 6, base - 1, C)
        img.rect(cx - 6, top + 1, cx + 6, top + 2, W)
        # wax run down the shaded side, a red bow tied round each
        img.vline(cx + 4, top + 1, top + 8, W)
        img.vline(cx + 5, top + 1, top + 4, W)
        img.vline(cx - 3, top + 1, top + 5, C)
        img.rect(cx - 6, base - 15, cx + 6, base - 13, R)
        img.poly([(cx - 1, base - 14), (cx - 8, base - 19), (cx - 8, base - 9)], R)
        img.poly([(cx + 1, base - 14), (cx + 8, base - 19), (cx + 8, base - 9)], R)
        img.rect(cx - 1, base - 16, cx + 1, base - 12, W)
        img.line(cx, base - 12, cx - 4, base - 5, R)
        img.line(cx, base - 12, cx + 4, base - 5, R)
        img.vline(cx, top - 5, top, K)
        img.set(cx, top - 5, C)
        if lit:
            img.poly([(cx, top - 22), (cx + 5, top - 11), (cx + 3, top - 5), (cx, top - 3),
                      (cx - 3, top - 5), (cx - 5, top - 11)], R)
            img.poly([(cx, top - 16), (cx + 2, top - 9), (cx, top - 5), (cx - 2, top - 9)], W)
            img.vline(cx, top - 4, top, K)
            img.poly([(cx - 6, top + 1), (cx - 3, top + 1), (cx - 4, top + 9)], W)
            for dx, dy in ((-10, -14), (10, -14), (0, -27)):
                things.sparkle(img, cx + dx, top + dy, W if dy == -27 else C, 1)
        # a shallow dish, then holly at the foot: two leaves and berries
        img.ellipse(cx, base - 1, 10, 2.5, K)
        img.ellipse(cx, base - 1, 9, 1.5, C)
        img.hline(cx - 6, cx + 2, base - 2, W)
        leaf = ["....cccc......", "..cccccccc....", "cccccccccccccc", "..cccccccccccc",
                "....cccccccc..", "......cccc...."]
        img.art(leaf, cx - 19, base - 4)
        img.art(leaf, cx + 6, base - 4, flip=True)
        for bx in (cx - 3, cx + 3, cx):
            img.ellipse(bx, base + 2 - (bx == cx) * 2, 2.5, 2.5, K)
            img.ellipse(bx, base + 2 - (bx == cx) * 2, 1.5, 1.5, R)


def street():
    """The screen as the ride leaves it: the town above row 77, black below."""
    t = x07_town.town(window_lit=True, star_lit=True)
    x07_town.lantern_wall(t)
    t.rect(0, x07_town.STREET + 1, 319, 199, K)
    return t


def main():
    bg = street()
    unlit, lit = bg.copy(), bg.copy()
    candles(unlit, False)
    candles(lit, True)
    RC = (28, 12, 120, 90)
    assert_inside(diff_box(bg, unlit), RC, "candles")
    assert_inside(diff_box(bg, lit), RC, "lit candles")
    flying = bg.copy()
    flying.blit(dove(), 252, 77)
    assert_inside(diff_box(bg, flying), (252, 74, 56, 30), "dove")
    sprites = [flying.crop(252, 74, 56, 30), little_tree(), unlit.crop(*RC), lit.crop(*RC)]
    save_set("X09C", sprites)
    s = Screen()
    s.img = bg.copy()
    f = frame_sprites()
    for spr, at in zip(f, ((0, 0), (77, 11), (0, 189), (0, 11))):
        s.draw(spr, *at, clip=False)
    s.draw(sprites[0], 63, 74)
    s.draw(sprites[2], 7, 12)
    s.draw(sprites[1], 63, 106)
    s.save("/tmp/x09_unlit.png")
    s.draw(sprites[3], 7, 12)
    s.save("/tmp/x09.png")


if __name__ == "__main__":
    main()
