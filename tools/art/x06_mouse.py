#!/usr/bin/env python3
"""X06C: Mouse and Soldier, a play on a toy stage.

 1  the stage: valance, drapes tied up, a dark stage and the boards    74 x 176 at (3, 12)
 2  the mouse with its candy cane                                      27 x 106 at (18, 75)
 3  the mouse twitches its ears and whiskers (a patch inside 2)        at (30, 115)
 4  the mouse hears something: ears up, "!"                            at (28, 110)
 5  the mouse looks round                                              at (28, 110)
 6  the mouse has fled with her cane: the stage is empty              at (28, 110)
 7  the nutcracker soldier, feet together; 7 black bytes on the left  20 x 106
 8  his stride, near leg forward, 8 pixels on (drawn one byte right of 7, row 110)
 9  his other stride, near leg back, same size as 7
10  the second setting: a toy fort filling the right of the stage      32 x 89 at (45, 99)
11  the mouse comes back with a present                                at (27, 75)
12  "BRAVO!" on a ribbon                                               at (42, 83)

The band the soldier marches through (rows 75-180) changes only from row to row: black
down to row 98, then the stage's depth (`backdrop`), which his margins carry; the mouse
takes everything of hers along when she flees (sprite 6 is the empty stage), so his
margins leave the stage as it was. The depth starts where the fort's box does, so the
black box that clears the right of the stage after his first march is covered again. Everything is drawn on one screen-sized canvas
and cut out at the sprites' own places."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star, text  # noqa: E402
import grids  # noqa: E402
import strokefont  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside, Screen  # noqa: E402
from common import preview, previews, run  # noqa: E402

FLOOR = 181  # first row of the boards
BACK_TOP = 99  # first row of the stage's lit depth; the fort's box starts here too


def backdrop(x, y):
    """The stage's depth at (x, y), rows BACK_TOP-178: a glow on the backcloth's foot, its
    painted snow line, then the floorcloth in boards that widen towards the front, far
    ones dark, near ones lit. It changes only from row to row, so a box moving across
    carries it in its margins; every pattern repeats in 4 pixels, so a box at any byte
    column carries it in the screen's own phase."""
    # the boards' front lip stays dark: the village's first boxes clear only to row 178
    if y < BACK_TOP or y >= FLOOR - 2:
        return K
    if y < 126:
        return K
    if y < 130:                                   # a glow on the backcloth's foot
        return C if (x + y) % 2 else K
    if y == 130:
        return W
    if y < 136:                                   # the painted snow field
        return C
    if y < 138:
        return K
    seams = (138, 141, 145, 150, 156, 163, 171)
    if y in seams:
        return K
    board = sum(1 for s in seams if s < y)
    if board <= 2:                                # the far boards catch a little light
        return R if y == 143 and (x + y) % 2 else K
    if y == max(s for s in seams if s < y) + 1:
        return R                                  # the lit front edge of a near board
    return R if (x + y) % 2 else K                # the boards' grain in shadow


def paint_backdrop(img, dx=0, dy=0):
    """The stage's depth over img, which shows the screen from (dx, dy)."""
    for y in range(img.h):
        for x in range(img.w):
            if not 12 <= x + dx <= 307:
                continue
            v = backdrop(x + dx, y + dy)
            if v != K:
                img.set(x, y, v)


def stage(img):
    paint_backdrop(img)
    # the painted backcloth under the valance: snowy hills and a few stars, kept above
    # row 70, where the soldier marches and the scene clears its boxes over plain black
    for x in range(12, 308):
        crest = int(62 + 3 * math.sin(x / 19.0) + 2 * math.sin(x / 7.0))
        img.rect(x, crest, x, 69, C)
        img.set(x, crest, W)
        if (x * 7) % 23 == 0:
            img.set(x, 54 + (x * 5) % 5, W)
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
    # the boards' top row stays dark: the next scene's first moves clear boxes down to it
    img.hline(12, 307, FLOOR, K)
    img.hline(12, 307, FLOOR + 1, W)
    for y in (FLOOR + 3,):
        img.hline(12, 307, y, K)
    for i, x in enumerate(range(12, 308, 20)):
        img.vline(x + (10 if i % 2 else 0), FLOOR + 1, FLOOR + 2, K)
        img.vline(x + (0 if i % 2 else 10), FLOOR + 4, 187, K)
    for x in range(22, 300, 24):
        img.rect(x - 3, 185, x + 3, 187, K)
        img.rect(x - 2, 184, x + 2, 187, W)


def candy_cane(img, x, top, bottom):
    """A candy cane 16 pixels wide from x: the stick at x .. x + 4, the hook curling right."""
    img.rect(x, top + 7, x + 4, bottom, W)
    img.ring(x + 8, top + 7.5, 7.5, 7.5, W, 4.5)
    for y in range(top + 8, top + 16):   # the stage shows through the hook
        for xx in range(x + 5, x + 16):
            img.set(xx, y, backdrop(xx, y))
    for y in range(top, bottom + 1):
        for xx in range(x, x + 16):
            if img.get(xx, y) == W and ((xx + y) // 3) % 3 == 0:
                img.set(xx, y, R)
    img.vline(x + 3, top + 9, bottom, C)


def shade(img, cx, cy, rx, ry, lit=-0.15):
    """A round white form in the shaded snow's checker but for its lit crescent, upper
    left (where the light comes from; `lit` says how far it reaches): on screen she is a
    soft grey mouse with a moonlit rim, and on the inverted card she prints half-tone, not
    as one blot of ink."""
    for y in range(int(cy - ry), int(cy + ry) + 1):
        for x in range(int(cx - rx), int(cx + rx) + 1):
            u, v = (x - cx) / rx, (y - cy) / ry
            if u * u + v * v <= 1 and 0.55 * u + 0.75 * v > lit and img.get(x, y) == W \
                    and (x + y) % 2:
                img.set(x, y, C)


def mouse(img, cx, floor, state, facing=1, whisker=22):
    """A sitting mouse about 60 rows tall; state: sit, twitch, alert, look, carry."""
    f = facing
    # tail
    tail = [(cx - 14 * f, floor - 4), (cx - 20 * f, floor - 2), (cx - 24 * f, floor - 10),
            (cx - 21 * f, floor - 17)]
    if state == "carry":   # curled up over the back
        tail = [(cx - 10 * f, floor - 6), (cx - 16 * f, floor - 12), (cx - 17 * f, floor - 22),
                (cx - 13 * f, floor - 26)]
    img.polyline(tail, R, 2)
    # body
    img.ellipse(cx, floor - 17, 16, 17, K)
    img.ellipse(cx, floor - 17, 15, 16, W)
    img.ellipse(cx + 4 * f, floor - 14, 8, 11, C)
    img.ellipse(cx + 3 * f, floor - 15, 7, 10, W)
    shade(img, cx, floor - 17, 15, 16)
    # the haunch, a line of fur: on the inverted card the white body prints dark and this
    # prints as a light line, so she reads as a mouse there too
    arc = [(cx - 5 * f + 10 * math.cos(math.radians(a)) * f, floor - 8 + 10 * math.sin(math.radians(a)))
           for a in range(190, 275, 12)]
    img.polyline(arc, K)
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
    shade(img, hx, hy, 11, 9, lit=0.0)
    img.hline(int(hx - 6), int(hx + 6), hy + 9, C)  # the chin parts the head from the body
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
    img.line(hx + 14 * f2, wy, hx + whisker * f2, wy - 3 - spread, C)
    img.line(hx + 14 * f2, wy + 1, hx + whisker * f2, wy + 3 + spread, C)
    img.line(hx + 12 * f2, wy + 1, hx + whisker * f2, wy + 6 + spread, C)
    # arms
    if state == "carry":
        img.ellipse(hx + 6 * f, hy + 20, 4, 3, W)
    else:
        img.ellipse(cx + 12 * f, floor - 26, 4, 3, K)
        img.ellipse(cx + 12 * f, floor - 26, 3, 2, W)
    if state == "alert":
        img.rect(hx + 19, hy - 27, hx + 22, hy - 18, W)
        img.rect(hx + 19, hy - 15, hx + 22, hy - 13, W)


HEAD = [  # the nutcracker soldier's head, facing right: plume, shako, face, collar
    ".........ww.........",
    "........wwww........",
    ".........ww.........",
    "....wwwwwwwwwwww....",
    "....wwwwwwwwwwww....",
    "....rrrrrrrrrrrr....",
    "....rrrrrccrrrrr....",
    "....rrrrcwwcrrrr....",
    "....rrrrcwwcrrrr....",
    "....rrrrrccrrrrr....",
    "....rrrrrrrrrrrr....",
    "....wwwwwwwwwwww....",
    "....cccccccccccccccc",
    "...cwwwwwwwwwwwww...",
    "...cwwwwwwkkkwwwww..",
    "...ccwwwwwwwwwwwwww.",
    "...ccwwwwwwwkkwwwww.",
    "...ccwwwwwwwkwwwwwww",
    "...ccwwwwwrrwwwwwwww",
    "....cwwwwwrrwwwkkkw.",
    "....cwwwwwwwwwkkwkk.",
    ".....cwwwwwwwwwrrw..",
    ".....ccwwwwwwwwww...",
    "......cccccccccc....",
    ".....wwwwwwwwwwww...",
]


def soldier(img, x, top, pose):
    """The toy soldier facing right, x the left edge of his 40-pixel figure, top the
    sprite's first row; pose "a" feet together, "b" near leg forward, "c" near leg back.
    Only the legs and the far arm change between poses, below row top + 48."""
    cx = x + 20
    hip = top + 72
    near, far, lift_n, lift_f = {"a": (2, -3, 0, 0), "b": (10, -10, 0, 2),
                                 "c": (-10, 10, 2, 0)}[pose]

    def leg(footdx, lift, stripe):
        fx, fy = cx + footdx, top + 94 - lift
        img.poly([(cx - 5, hip - 1), (cx + 5, hip - 1), (fx + 5, fy + 1), (fx - 5, fy + 1)], K)
        img.poly([(cx - 4, hip), (cx + 4, hip), (fx + 4, fy), (fx - 4, fy)], C)
        img.line(cx, hip + 2, fx, fy - 1, stripe)
        img.rect(fx - 4, fy, fx + 4, fy + 6, W)                 # spats
        img.rect(fx - 4, fy + 7, fx + 7, fy + 10, R)            # shoes
        img.hline(fx - 4, fx + 7, fy + 10, K)
        img.set(fx + 6, fy + 7, K)

    leg(far, lift_f, K)
    leg(near, lift_n, R)
    # far arm: hangs in "a", swings back in "b", forward in "c"
    hand = {"a": (cx - 12, top + 64), "b": (cx - 18, top + 61), "c": (cx - 7, top + 65)}[pose]
    img.line(cx - 9, top + 52, hand[0], hand[1] - 3, R, 4)
    img.ellipse(hand[0], hand[1], 2.5, 2.5, W)
    # coat, belts crossed over the chest, buttons, the belt at the waist
    img.rect(cx - 10, top + 49, cx + 9, hip + 1, R)
    img.poly([(cx - 11, hip - 6), (cx + 10, hip - 6), (cx + 12, hip + 2), (cx - 13, hip + 2)], R)
    img.line(cx - 9, top + 50, cx + 8, hip - 9, W, 2)
    img.line(cx + 8, top + 50, cx - 9, hip - 9, W, 2)
    img.rect(cx - 11, hip - 8, cx + 10, hip - 6, W)
    img.rect(cx - 2, hip - 8, cx + 1, hip - 6, C)
    for by in range(top + 52, hip - 10, 5):
        img.set(cx + 7, by, W)
    img.rect(cx - 12, top + 49, cx - 6, top + 51, W)          # epaulettes
    img.rect(cx + 6, top + 49, cx + 12, top + 51, W)
    # the near arm holds the rifle on his shoulder; it does not move
    img.line(cx + 10, top + 52, cx + 11, top + 62, R, 4)
    img.line(cx + 11, top + 62, cx + 14, top + 56, R, 3)
    img.rect(cx + 15, top + 28, cx + 16, top + 66, W)          # rifle and bayonet
    img.vline(cx + 15, top + 24, top + 27, C)
    img.rect(cx + 14, top + 60, cx + 17, top + 70, C)
    img.ellipse(cx + 14, top + 57, 2.5, 2.5, W)
    img.art(HEAD, cx - 10, top + 24)


# Rows of the drawn figure left out to bring him to 71 rows, all below row 110 of the
# screen: plain rows of the shako, the coat, the legs and the spats.
SQUASH = (28, 29, 34, 55, 61, 67, 78, 84, 90, 97)
SOLDIER_TOP = 35  # his first row in the sprite: screen row 110, where sprite 8 starts


def soldier_figure(pose, x, w=80):
    """The soldier in pose at x on a w x 106 canvas, standing in rows 35-105 (screen rows
    110-180): his whole figure lies below sprite 8's first row, so each of the four draws
    of a walk can put all of him one step on."""
    tall = Img(w, 106, K)
    soldier(tall, x, 0, pose)
    # drawn again over white: what differs is background, which takes the stage's depth
    lit = Img(w, 106, W)
    soldier(lit, x, 0, pose)
    img = Img(w, 106, K)
    y = SOLDIER_TOP
    for r in range(24, 105):
        if r in SQUASH:
            continue
        for xx in range(w):
            i = r * w + xx
            img.set(xx, y, tall.px[i] if tall.px[i] == lit.px[i] else backdrop(xx, 75 + y))
        y += 1
    assert y == 106
    return img


def soldier_sprite(pose):
    """80 x 106, the figure in rows 35-105. A walk draws 7 at w, 8 at (w + 1, 110), 7 at
    w + 4, 9 at w + 8, and the next walk 7 at w + 8: with his figure 28 pixels into 7,
    32 into 8 (drawn a byte on) and 20 into 9 he moves 8 pixels at every draw, in four
    poses: feet together, near leg forward, feet together, near leg back."""
    return soldier_figure(pose, 20 if pose == "c" else 28)


def stride_sprite():
    """Sprite 8, drawn at (w + 1, 110): the stride 8 pixels on from 7 at w, 72 x 71, wide
    enough to cover all of 7's figure."""
    return soldier_figure("b", 36).crop(4, SOLDIER_TOP, 72, 106 - SOLDIER_TOP)


CASTLE = grids.read("castle")


def stones(img, x0, y0, x1, y1, shade):
    """Stone courses over x0-x1, rows y0-y1: white blocks, cyan joints 6 rows apart, the
    rightmost `shade` pixels in the shaded snow's checker (the light comes from the left)."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            course = (y - y0) // 6
            joint = (y - y0) % 6 == 5 or (x - x0 + 6 * (course % 2)) % 12 == 11
            if x > x1 - shade:
                v = (W if (x + y) % 2 == 0 else C) if not joint else C
            else:
                v = C if joint else W
            img.set(x, y, v)


def castle(img):
    """The toy fort at screen x 180-307, rows 99-180: two towers with snowy cones, a keep
    with its gate and lit windows, curtain walls between; the stage's boards below."""
    base = FLOOR - 1
    grids.stamp(img, CASTLE["night"], 180, 99)
    # curtain walls behind the towers and the keep
    for x0, x1 in ((206, 223), (264, 281)):
        stones(img, x0, 142, x1, base, 0)
        for mx in range(x0, x1 - 4, 10):
            grids.stamp(img, CASTLE["merlon"], mx, 136)
        grids.stamp(img, CASTLE["slit"], (x0 + x1) // 2 - 1, 152)
    # the keep, its battlements, flag, windows and gate
    stones(img, 222, 118, 265, base, 4)
    img.vline(221, 118, base, K)
    img.vline(266, 118, base, K)
    for mx in range(222, 262, 9):
        grids.stamp(img, CASTLE["merlon"], mx, 112)
    img.vline(243, 108, 111, W)
    grids.stamp(img, CASTLE["flag"], 243, 100)
    for wx in (228, 252):
        grids.stamp(img, CASTLE["window"], wx, 124)
    grids.stamp(img, CASTLE["gate"], 232, base - 25)
    # the towers, in front of the walls
    for tx in (183, 281):
        stones(img, tx, 128, tx + 23, base, 5)
        img.vline(tx - 1, 128, base, K)
        img.vline(tx + 24, 128, base, K)
        grids.stamp(img, CASTLE["roof"], tx - 2, 106)
        grids.stamp(img, CASTLE["flag"], tx + 11, 99)
        for sy in (138, 158):
            grids.stamp(img, CASTLE["slit"], tx + 10, sy)
    # snow drifted along the foot of the walls
    for x in range(180, 308):
        img.set(x, base, W)
        if x % 7 < 4:
            img.set(x, base - 1, W)


def bravo(img):
    x0, y0 = 168, 83
    w = 96
    img.poly([(x0 + 2, y0 + 3), (x0 + 14, y0 + 3), (x0 + 14, y0 + 14), (x0 + 2, y0 + 14), (x0 + 7, y0 + 8.5)], R)
    img.poly([(x0 + w - 3, y0 + 3), (x0 + w - 15, y0 + 3), (x0 + w - 15, y0 + 14), (x0 + w - 3, y0 + 14),
              (x0 + w - 8, y0 + 8.5)], R)
    img.rect(x0 + 12, y0 + 1, x0 + w - 13, y0 + 12, W)
    img.box(x0 + 12, y0 + 1, x0 + w - 13, y0 + 12, R)
    text(img, "BRAVO!", x0 + 48 - 17, y0 + 3, K)


CANE_X = 112     # the cane lies in x 112-127, inside the box of sprites 4-6
SOLDIER_COL = 7  # where his first walk starts
MOUSE_X = 146    # the sitting mouse's middle


def screen_state(mouse_state="sit", fort_on=False):
    img = Img(320, 200, K)
    stage(img)
    if mouse_state is not None:
        # the toy soldier stands on the stage from the start, just where his first walk
        # draws him (sprite 7 at (7, 75)): he comes alive there, and the card shows him
        img.blit(soldier_sprite("a"), 4 * SOLDIER_COL, 75)
    if mouse_state in ("sit", "twitch", "alert"):
        candy_cane(img, CANE_X, 118, FLOOR - 1)
        mouse(img, MOUSE_X, FLOOR - 1, mouse_state)
    elif mouse_state == "look":
        # she has snatched up her cane and looks back as she turns to run; next she is
        # gone, cane and all, before the soldier marches through
        candy_cane(img, MOUSE_X + 12, 126, FLOOR - 12)
        mouse(img, MOUSE_X, FLOOR - 1, "look")
    if fort_on:
        castle(img)
    return img


def main():
    sit = screen_state("sit")
    twitch = screen_state("twitch")
    states = [screen_state(s) for s in ("alert", "look", "gone")]
    R2 = (72, 75, 108, 106)
    R3 = (120, 115, 56, 36)
    R46 = (112, 110, 64, 71)
    assert_inside(diff_box(sit, twitch), R3, "mouse twitch")
    for st in states:
        assert_inside(diff_box(sit, st), R46, "mouse frames")
    sprites = [sit.crop(12, 12, 296, 176), sit.crop(*R2), twitch.crop(*R3)]
    sprites += [st.crop(*R46) for st in states]
    s7, s8, s9 = soldier_sprite("a"), stride_sprite(), soldier_sprite("c")
    sprites += [s7, s8, s9]
    fortimg = screen_state(None, fort_on=True)
    sprites.append(fortimg.crop(180, 99, 128, 89))
    back = Img(320, 200, K)
    stage(back)
    # she dashes back in from the fort with a present, a puff of dust at her heels, all
    # left of x 154, which the next scene clears
    mouse(back, 133, FLOOR - 1, "carry", facing=-1, whisker=20)
    things.gift(back, 112, FLOOR - 30, 128, FLOOR - 16, R, W)
    back.ellipse(150, FLOOR - 3, 3, 2.5, C)
    back.ellipse(150, FLOOR - 4, 1.5, 1.5, W)
    back.ellipse(146, FLOOR - 9, 1.5, 1.5, C)
    sprites.append(back.crop(108, 75, 56, 106))
    # the next scene's walkers clear x 154-186 while the mouse still stands there
    assert all(back.get(x, y) == backdrop(x, y) for x in range(154, 164) for y in range(96, 182) if y < FLOOR), \
        "mouse clear of x 154"
    endimg = Img(320, 200, K)
    paint_backdrop(endimg)
    bravo(endimg)
    sprites.append(endimg.crop(168, 83, 96, 16))
    # the walker's margins carry the stage's depth: 28 pixels on the left (his 4-byte steps), nothing above row 35,
    # and where sprite 7 last stands (4, 75) the figure lies in x 44-83, rows 110-180: the
    # next scene's first sprite, at (11, 91), covers that
    assert all(s8.get(x, y) == backdrop(x, 110 + y) for x in range(28) for y in range(s8.h)), \
        "stride's margin"
    for spr, margin in ((s7, 28), (s9, 20)):
        def bare(xs, ys):
            return all(spr.get(x, y) == backdrop(x, 75 + y) for x in xs for y in ys)
        assert bare(range(80), range(SOLDIER_TOP)), "top rows"
        assert bare(range(margin), range(106)), "left margin"
        assert bare(range(68, 80), range(106)), "right margin"
    assert sprites[9].w == 128
    save_set("X06C", sprites)

    if not previews():
        return
    # the curtain's end, a moment of the walk, the closing tableau
    s = framed_screen()
    s.draw(sprites[0], 3, 12)
    s.draw(sprites[1], 18, 75)
    s.draw(sprites[2], 30, 115)
    preview(s, "x06_stage.png")
    p = Screen()
    p.draw(sprites[0], 3, 12)
    p.draw(sprites[1], 18, 75)
    p.draw(sprites[9], 45, 99)
    preview(p, "x06_print.png")


if __name__ == "__main__":
    run(main, __doc__)
