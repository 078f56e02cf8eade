#!/usr/bin/env python3
"""X06C: Mouse and Soldier, a play on a toy stage.

 1  the stage: valance, drapes tied up, a dark stage and the boards    74 x 176 at (3, 12)
 2  the mouse with its candy cane                                      25 x 106 at (18, 75)
 3  the mouse twitches its ears and whiskers (a patch inside 2)        at (30, 115)
 4  the mouse hears something: ears up, "!"                            at (28, 110)
 5  the mouse looks round                                              at (28, 110)
 6  the mouse has fled: only a puff of dust                           at (28, 110)
 7  the soldier, feet together; 4 black bytes of margin on the left    17 x 106
 8  his arm swung forward (patch, drawn one byte right of 7, row 110)
 9  the soldier in mid-stride, same size as 7
10  the second setting: a toy fort, right part of the stage             32 x 89 at (45, 99)
11  the mouse comes back with a present                                at (27, 75)
12  "THE END" on a ribbon                                              at (42, 83)

The band the soldier marches through (rows 75-180) is black everywhere, so his black
margins leave the stage as it was. Everything is drawn on one screen-sized canvas and
cut out at the sprites' own places."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star, text  # noqa: E402
import strokefont  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside, Screen  # noqa: E402

FLOOR = 181  # first row of the boards


def stage(img):
    # valance
    img.rect(12, 12, 307, 40, R)
    for x in range(12, 308, 24):
        img.ellipse(x + 12, 40, 12, 6, R)
        img.line(x, 14, x, 44, K)
    for x in range(12, 308, 24):
        pts = [(x + t, 40 + 6 * math.sin(t / 24 * math.pi)) for t in range(0, 25)]
        img.polyline(pts, W)
        img.polyline([(px, py + 1) for px, py in pts], W)
        img.vline(x + 12, 47, 50, W)
        img.rect(x + 11, 50, x + 13, 53, W)
    img.rect(12, 12, 307, 15, W)
    img.hline(12, 307, 16, K)
    # drapes tied back at both sides
    for side in (0, 1):
        x0 = 12 if side == 0 else 268
        x1 = 51 if side == 0 else 307
        inner = x1 if side == 0 else x0
        outer = x0 if side == 0 else x1
        pts = [(outer, 17), (inner, 17), (outer + (12 if side == 0 else -12), 66), (outer, 74)]
        img.poly(pts, R)
        for k in range(1, 4):
            xa = outer + (inner - outer) * k / 4
            img.line(xa, 18, outer + (12 if side == 0 else -12) * k / 4, 66, K)
        tx = outer + (10 if side == 0 else -10)
        img.rect(tx - 4, 60, tx + 4, 63, W)
        img.ellipse(tx, 66, 2, 2, W)
        img.vline(tx, 68, 72, W)
    # plaque with a star
    img.ellipse(159.5, 24, 22, 9, K)
    img.ellipse(159.5, 24, 21, 8, W)
    img.ring(159.5, 24, 19, 6, C, 1)
    star(img, 159.5, 24, 5, R)
    things.sparkle(img, 146, 24, R, 2)
    things.sparkle(img, 173, 24, R, 2)
    # boards and footlights
    img.rect(12, FLOOR, 307, 187, C)
    img.hline(12, 307, FLOOR, W)
    for y in (FLOOR + 3,):
        img.hline(12, 307, y, K)
    for i, x in enumerate(range(12, 308, 20)):
        img.vline(x + (10 if i % 2 else 0), FLOOR + 1, FLOOR + 2, K)
        img.vline(x + (0 if i % 2 else 10), FLOOR + 4, 187, K)
    for x in range(22, 300, 24):
        img.rect(x - 3, 185, x + 3, 187, K)
        img.rect(x - 2, 184, x + 2, 187, W)


def candy_cane(img, x, top, bottom):
    img.rect(x - 3, top + 6, x + 3, bottom, W)
    img.ring(x + 7, top + 7, 10, 8, W, 6)
    img.rect(x + 4, top + 7, x + 18, top + 16, K)
    for y in range(top, bottom + 1):
        for xx in range(x - 3, x + 18):
            if img.get(xx, y) == W and ((xx + y) // 3) % 3 == 0:
                img.set(xx, y, R)
    img.vline(x + 2, top + 8, bottom, C)


def mouse(img, cx, floor, state, facing=1):
    """A sitting mouse about 60 rows tall; state: sit, twitch, alert, look, carry."""
    f = facing
    # tail
    tail = [(cx - 14 * f, floor - 4), (cx - 20 * f, floor - 2), (cx - 24 * f, floor - 10),
            (cx - 21 * f, floor - 17)]
    img.polyline(tail, R, 2)
    # body
    img.ellipse(cx, floor - 17, 16, 17, K)
    img.ellipse(cx, floor - 17, 15, 16, W)
    img.ellipse(cx + 4 * f, floor - 14, 8, 11, C)
    img.ellipse(cx + 3 * f, floor - 15, 7, 10, W)
    # feet
    img.ellipse(cx + 8 * f, floor - 2, 6, 2.5, R)
    img.ellipse(cx - 6 * f, floor - 2, 6, 2.5, R)
    # head
    hx, hy = cx + 6 * f, floor - 42
    turned = state == "look"
    if turned:
        f2 = -f
    else:
        f2 = f
    ear_up = 4 if state in ("alert",) else 0
    for ex, big in ((hx - 9 * f2, 9), (hx + 5 * f2, 8)):
        img.ellipse(ex, hy - 11 - ear_up, big, big, K)
        img.ellipse(ex, hy - 11 - ear_up, big - 1, big - 1, W)
        img.ellipse(ex, hy - 11 - ear_up, big - 4, big - 4, R)
    if state == "twitch":
        # ears flick: the front ear folds a little
        img.ellipse(hx + 5 * f2, hy - 11, 8, 8, K)
        img.ellipse(hx + 6 * f2, hy - 10, 7, 6, W)
        img.ellipse(hx + 6 * f2, hy - 10, 4, 3, R)
    img.ellipse(hx, hy, 12, 10, K)
    img.ellipse(hx, hy, 11, 9, W)
    img.poly([(hx + 6 * f2, hy - 6), (hx + 19 * f2, hy + 2), (hx + 6 * f2, hy + 7)], K)
    img.poly([(hx + 7 * f2, hy - 5), (hx + 18 * f2, hy + 2), (hx + 7 * f2, hy + 6)], W)
    img.ellipse(hx + 18 * f2, hy + 2, 2, 2, R)
    img.ellipse(hx, hy, 11, 9, W)  # no snout outline across the face, so the eye shows
    # eye
    if state == "alert":
        img.ellipse(hx + 4 * f2, hy - 2, 3, 3.5, K)
        img.ellipse(hx + 4 * f2, hy - 2, 2, 2.5, W)
        img.rect(hx + 4 * f2, hy - 2, hx + 4 * f2, hy - 1, K)
    else:
        img.rect(hx + 3 * f2, hy - 3, hx + 5 * f2, hy, K)
        img.set(hx + 4 * f2, hy - 3, W)
    # whiskers
    wy = hy + 3
    spread = 2 if state == "twitch" else 0
    img.line(hx + 14 * f2, wy, hx + 22 * f2, wy - 3 - spread, C)
    img.line(hx + 14 * f2, wy + 1, hx + 22 * f2, wy + 3 + spread, C)
    img.line(hx + 12 * f2, wy + 1, hx + 22 * f2, wy + 6 + spread, C)
    # arms
    if state == "carry":
        img.ellipse(hx + 6 * f, hy + 20, 4, 3, W)
    else:
        img.ellipse(cx + 12 * f, floor - 26, 4, 3, K)
        img.ellipse(cx + 12 * f, floor - 26, 3, 2, W)
    if state == "alert":
        img.rect(hx + 19, hy - 27, hx + 22, hy - 18, W)
        img.rect(hx + 19, hy - 15, hx + 22, hy - 13, W)


def soldier(img, x, top, stride, arm_forward=False):
    """The toy soldier facing right; x is the left edge of his 40-pixel-wide figure."""
    cx = x + 20
    # legs
    hip = top + 70
    if stride:
        img.poly([(cx - 7, hip), (cx, hip), (cx + 12, top + 94), (cx + 5, top + 96)], C)
        img.poly([(cx - 2, hip), (cx + 5, hip), (cx - 8, top + 96), (cx - 15, top + 94)], C)
        img.line(cx + 2, hip + 2, cx + 9, top + 93, R)
        img.line(cx - 1, hip + 2, cx - 11, top + 93, R)
        for bx in (cx + 8, cx - 12):
            img.rect(bx - 4, top + 94, bx + 6, top + 101, W)
            img.rect(bx - 4, top + 102, bx + 9, top + 105, C)
            img.hline(bx - 2, bx, top + 103, W)
    else:
        img.rect(cx - 8, hip, cx + 7, top + 94, C)
        img.vline(cx - 1, hip + 2, top + 94, K)
        img.vline(cx - 5, hip + 2, top + 93, R)
        img.vline(cx + 4, hip + 2, top + 93, R)
        img.rect(cx - 9, top + 94, cx + 11, top + 101, W)   # white spats over shiny shoes
        img.rect(cx - 9, top + 102, cx + 12, top + 105, C)
        img.vline(cx, top + 94, top + 105, K)
        img.hline(cx - 7, cx - 5, top + 103, W)
        img.hline(cx + 3, cx + 5, top + 103, W)
    # coat
    img.rect(cx - 11, top + 38, cx + 10, hip + 2, R)
    img.rect(cx - 12, hip - 4, cx + 11, hip + 2, R)
    img.line(cx - 10, top + 40, cx + 9, hip - 6, W, 2)
    img.line(cx + 9, top + 40, cx - 10, hip - 6, W, 2)
    img.rect(cx - 12, hip - 8, cx + 11, hip - 6, W)
    img.rect(cx - 2, hip - 8, cx + 1, hip - 6, K)
    for by in range(top + 44, hip - 8, 6):
        img.set(cx + 6, by, W)
    # epaulettes
    img.rect(cx - 14, top + 38, cx - 8, top + 41, W)
    img.rect(cx + 7, top + 38, cx + 13, top + 41, W)
    # arm
    if arm_forward:
        img.line(cx + 9, top + 42, cx + 17, top + 58, R, 5)
        img.ellipse(cx + 18, top + 60, 3, 3, W)
    else:
        img.line(cx - 9, top + 42, cx - 15, top + 58, R, 5)
        img.ellipse(cx - 16, top + 60, 3, 3, W)
    img.rect(cx - 1, top + 42, cx + 3, top + 60, R) if not arm_forward else None
    # face: a nutcracker's, with a bright eye, a red cheek and a curled moustache
    img.art(["....ccccccccccccc..",
             "..wwwwwwwwwwwwww...",
             ".wwwwwwwwwwwwwwww..",
             ".wcwwwwwwwwkkwwww..",
             "wwcwwwwwwwwkkwwwww.",
             "wwwcwwwwwwwwwwwwwww",
             "wwwcwwwwrrwwkwwwwwk",
             ".wwwcwwwrrwwwkkkkk.",
             "..wwcwwwwwwwwwwwww.",
             "..wwwcwwwwwwwrrwww.",
             "...wwcwwwwwwwwwww..",
             "....wwcwwwwwwwww..."], cx - 8, top + 27)
    # a shako, short enough that his head stays below row 16 of the sprite: the next
    # scene's figures cover the screen from there down where he ends up
    img.rect(cx - 8, top + 17, cx + 8, top + 26, C)
    img.rect(cx - 7, top + 18, cx + 7, top + 26, K)
    img.hline(cx - 7, cx + 7, top + 24, R)
    img.hline(cx - 7, cx + 7, top + 25, R)
    img.poly([(cx + 3, top + 19), (cx + 5, top + 21), (cx + 3, top + 23), (cx + 1, top + 21)], W)
    img.ellipse(cx - 1, top + 17, 2.5, 1.5, W)        # pompom
    img.set(cx - 1, top + 17, R)
    # rifle on the shoulder, bayonet up
    img.line(cx + 12, top + 21, cx + 12, top + 66, W, 2)
    img.vline(cx + 12, top + 16, top + 20, C)
    img.rect(cx + 11, top + 60, cx + 14, top + 68, C)


def soldier_sprite(stride, arm_forward=False):
    img = Img(68, 106, K)
    soldier(img, 16, 0, stride, arm_forward)
    return img


def fort(img):
    """The toy fort at screen x 180-307, rows 99-187."""
    # a snowy pine beside it
    things.pine(img, 196, FLOOR, 60, 30)
    x0, x1, top = 216, 300, 120
    img.rect(x0, top, x1, FLOOR - 1, K)
    img.rect(x0 + 1, top + 1, x1 - 1, FLOOR - 1, W)
    for y in range(top + 6, FLOOR, 7):
        img.hline(x0 + 1, x1 - 1, y, C)
        off = 0 if (y // 7) % 2 else 7
        for x in range(x0 + 1 + off, x1, 14):
            img.vline(x, y - 6, y - 1, C)
    # battlements
    for x in range(x0, x1, 12):
        img.rect(x, top - 7, x + 6, top, K)
        img.rect(x + 1, top - 6, x + 5, top, W)
    # towers
    for tx in (x0 - 6, x1 - 14):
        img.rect(tx, top - 16, tx + 20, FLOOR - 1, K)
        img.rect(tx + 1, top - 15, tx + 19, FLOOR - 1, R)
        for y in range(top - 10, FLOOR, 7):
            img.hline(tx + 1, tx + 19, y, K)
        img.rect(tx + 7, top - 4, tx + 13, top + 6, K)
        img.rect(tx - 2, top - 18, tx + 22, top - 15, W)
    # gate
    gx = (x0 + x1) // 2
    img.rect(gx - 12, top + 26, gx + 12, FLOOR - 1, K)
    img.ellipse(gx, top + 26, 12, 9, K)
    for x in range(gx - 9, gx + 10, 5):
        img.vline(x, top + 20, FLOOR - 1, C)
    img.hline(gx - 11, gx + 11, top + 34, C)
    # flag
    img.vline(gx, top - 21, top - 7, W)
    img.poly([(gx + 1, top - 21), (gx + 15, top - 17), (gx + 1, top - 13)], R)
    # snow on top
    img.hline(x0 - 8, x1 + 8, top - 19, W)


def the_end(img):
    x0, y0 = 168, 83
    w = 96
    img.poly([(x0 + 2, y0 + 3), (x0 + 14, y0 + 3), (x0 + 14, y0 + 14), (x0 + 2, y0 + 14), (x0 + 7, y0 + 8.5)], R)
    img.poly([(x0 + w - 3, y0 + 3), (x0 + w - 15, y0 + 3), (x0 + w - 15, y0 + 14), (x0 + w - 3, y0 + 14),
              (x0 + w - 8, y0 + 8.5)], R)
    img.rect(x0 + 12, y0 + 1, x0 + w - 13, y0 + 12, W)
    img.box(x0 + 12, y0 + 1, x0 + w - 13, y0 + 12, R)
    text(img, "THE END", x0 + 48 - 20, y0 + 3, K)


def screen_state(mouse_state="sit", soldier_at=None, fort_on=False, mouse_back=False, end=False):
    img = Img(320, 200, K)
    stage(img)
    if mouse_state is not None:
        candy_cane(img, 90, 118, FLOOR - 1)
        if mouse_state == "gone":
            for k in range(4):
                img.ellipse(140 + k * 5, FLOOR - 4 - (k % 2) * 3, 4, 3, C)
                img.ellipse(140 + k * 5, FLOOR - 5 - (k % 2) * 3, 3, 2, W)
            for y in (FLOOR - 20, FLOOR - 14, FLOOR - 8):
                img.hline(130, 144, y, C)
        else:
            mouse(img, 138, FLOOR - 1, mouse_state)
    if fort_on:
        fort(img)
    return img


def main():
    sit = screen_state("sit")
    twitch = screen_state("twitch")
    states = [screen_state(s) for s in ("alert", "look", "gone")]
    R2 = (72, 75, 100, 106)
    R3 = (120, 115, 48, 36)
    R46 = (112, 110, 56, 71)
    assert_inside(diff_box(sit, twitch), R3, "mouse twitch")
    for s in states:
        assert_inside(diff_box(sit, s), R46, "mouse frames")
    sprites = [sit.crop(12, 12, 296, 176), sit.crop(*R2), twitch.crop(*R3)]
    sprites += [s.crop(*R46) for s in states]
    s7, s9 = soldier_sprite(False), soldier_sprite(True)
    arm = soldier_sprite(False, arm_forward=True)
    assert_inside(diff_box(s7, arm), (4, 35, 60, 40), "arm swing")
    s8 = arm.crop(4, 35, 52, 40)
    sprites += [s7, s8, s9]
    fortimg = screen_state(None, fort_on=True)
    sprites.append(fortimg.crop(180, 99, 128, 89))
    back = Img(320, 200, K)
    stage(back)
    mouse(back, 136, FLOOR - 1, "carry", facing=-1)
    things.gift(back, 114, FLOOR - 30, 130, FLOOR - 16, R, W)
    sprites.append(back.crop(108, 75, 56, 106))
    endimg = Img(320, 200, K)
    the_end(endimg)
    sprites.append(endimg.crop(168, 83, 96, 16))
    # margins of the walker; where the last sprite 7 stands (4, 75) the next scene's
    # figures cover only rows 91 and below from x 44, so his head keeps inside that
    for spr in (s7, s9):
        assert all(spr.get(x, y) == K for x in range(68) for y in range(16)), "top rows"
        assert all(spr.get(x, y) == K for x in range(28) for y in range(22)), "top left"
        assert all(spr.get(x, y) == K for x in range(16) for y in range(106)), "left margin"
        assert all(spr.get(x, y) == K for x in range(56, 68) for y in range(106)), "right margin"
    assert sprites[9].w == 128
    save_set("X06C", sprites)

    # previews: the curtain's end, a moment of the walk, the closing tableau
    at = {1: (3, 12), 2: (18, 75), 3: (30, 115), 4: (28, 110), 5: (28, 110), 6: (28, 110),
          7: (7, 75), 8: (8, 110), 9: (15, 75), 10: (45, 99), 11: (27, 75), 12: (42, 83)}
    s = framed_screen()
    s.draw(sprites[0], 3, 12)
    s.draw(sprites[1], 18, 75)
    s.draw(sprites[2], 30, 115)
    s.save("/tmp/x06_stage.png")
    s.draw(sprites[3], 28, 110)
    for w in (7, 15, 23):
        s.draw(s7, w, 75)
        s.draw(s8, w + 1, 110)
        s.draw(s7, w + 4, 75)
        s.draw(s9, w + 8, 75)
    s.save("/tmp/x06_walk.png")
    for w in (31, 39, 47, 55, 63):
        s.draw(s7, w, 75)
        s.draw(s8, w + 1, 110)
        s.draw(s7, w + 4, 75)
        s.draw(s9, w + 8, 75)
    s.box(272, 70, 307, 180)
    for j in range(3, 77):
        s.box(4 * j, 12, 4 * j + 3, 75)
        if j >= 45:
            s.draw(sprites[9], 45, 99, width=j - 45 + 1)
    for w in (-29, -21, -13, -5):
        s.draw(s7, w, 75)
        s.draw(s8, w + 1, 110)
        s.draw(s7, w + 4, 75)
        s.draw(s9, w + 8, 75)
    s.draw(s7, 3, 75)
    s.draw(s9, 7, 75)
    s.draw(s7, 4, 75)
    s.draw(sprites[10], 27, 75)
    s.draw(s7, 4, 75)
    s.draw(sprites[11], 42, 83)
    s.save("/tmp/x06_end.png")
    p = Screen()
    p.draw(sprites[0], 3, 12)
    p.draw(sprites[1], 18, 75)
    p.draw(sprites[9], 45, 99)
    p.save("/tmp/x06_print.png")


if __name__ == "__main__":
    main()
