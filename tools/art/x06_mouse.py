#!/usr/bin/env python3
"""X06C: Mouse and Soldier, a play on a toy stage.

 1  the stage: valance, drapes tied up, a night backcloth, the boards 74 x 176 at (3, 12)
 2  the mouse with its candy cane                                      27 x 106 at (18, 75)
 3  the mouse twitches its ears and whiskers (a patch inside 2)        at (30, 115)
 4  the mouse hears something: ears up, "!"                            at (28, 110)
 5  the mouse looks round                                              at (28, 110)
 6  the mouse has fled with her cane: the stage is empty              at (28, 110)
 7  the nutcracker soldier, feet together; 7 bytes of stage on the left 20 x 106
 8  his stride, near leg forward, 8 pixels on (drawn one byte right of 7, row 110)
 9  his other stride, near leg back, same size as 7
10  the second setting: a toy fort filling the right of the stage      32 x 89 at (45, 99)
11  the mouse comes back with a present                                at (27, 75)
12  "BRAVO!" on a ribbon                                               at (42, 83)

The band the soldier marches through (rows 75-180) changes only from row to row: the
backcloth's night down to row 98, then its glowing horizon, snowy hills and the boards
(`backdrop`), which his margins carry; the mouse takes everything of hers along when she
flees (sprite 6 is the empty stage), so his margins leave the stage as it was. The night
is plain black, and the horizon starts where the fort's box does, so the black box that
clears the right of the stage after his first march leaves nothing missing for long: the
night above row 99 was black already, and the fort covers the rest. The figures and props
are grids (grids/stage.txt, soldier.txt, mouse.txt, castle.txt); code draws only what
repeats: the night's stars, the backdrop's rows, the footlights and the fort's courses of
stones. Everything is drawn on one screen-sized canvas and cut out at the sprites' own places."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W  # noqa: E402
import grids  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside, Screen  # noqa: E402
from common import preview, previews, run  # noqa: E402

FLOOR = 181  # first row of the boards
BACK_TOP = 99  # first row of the stage's lit depth; the fort's box starts here too
STAGE = grids.read("stage")


def backdrop(x, y):
    """The stage's depth at (x, y), rows 75-180: the night of the backcloth down to row 98,
    its horizon glowing in ever denser dots of cyan, snowy hills painted in bands, then
    the floorcloth in boards that widen towards the front, far ones dark, near ones lit.
    It changes only from row to row, so a box moving across carries it in its margins;
    every pattern repeats in 4 pixels, so a box at any byte column carries it in the
    screen's own phase. Above row BACK_TOP it is plain night: the scene clears the right
    of the stage there to black and nothing covers it again."""
    # below the boards' lit lip the apron stays dark: the village's first boxes clear only
    # to row 178
    if y < BACK_TOP or y >= FLOOR - 2:
        return K
    if y == FLOOR - 3:
        return W
    if y < 114:                                   # the glow over the far hills
        if y < 102:                               # one dot in eight
            return C if y % 2 and (x + y // 2 * 2) % 4 == 0 else K
        if y < 106:                               # one in four
            return C if (x + 2 * y) % 4 == 0 else K
        if y < 112:                               # one in two
            return C if (x + y) % 2 else K
        return K if (x + 2 * y) % 4 == 0 else C   # three in four
    if y in (114, 122):                           # the crests of the far and near hills
        return W
    if y < 118:                                   # the far hills' moonlit faces
        return W if (x + y) % 2 else C
    if y < 122:                                   # the valley between, in shadow
        return C
    if y < 128:                                   # the near hills, softer than the
        return W if (x + y) % 2 else C            # white figures before them
    if y < 132:
        return C
    if y < 136:                                   # their foot, fading into the dark
        return C if (x + y) % 2 else K
    if y < 138:                                   # the backcloth's foot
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
    # the backcloth's night above the hills: stars and a moon, kept above row 75 (their crosses too), where
    # the soldier marches and the scene clears its boxes over plain black
    things.moon(img, 236, 60, 7)
    things.starfield(img, 52, 44, 267, 72, 44, seed=6, avoid=((224, 48, 248, 69),), big=3)
    # the valance, one swag after another along its rail
    for x in range(12, 308, 24):
        grids.stamp(img, STAGE["swag"], x, 12)
    # the drapes tied back at both sides
    grids.stamp(img, STAGE["drape"], 12, 17)
    grids.stamp(img, STAGE["drape"], 268, 17, flip=True)
    # the plaque over the stage
    grids.stamp(img, STAGE["plaque"], 138, 15)
    # the stage's front: a dark apron under the boards' lit lip (rows 179-183, left dark as
    # the next scene's first boxes clear only to row 178), then the footlights in their
    # trough; on the printed card the typed line takes the footlights' text row, and the
    # dark apron prints as a clear band between it and the boards
    img.rect(12, 184, 307, 187, C)
    for x in range(22, 300, 24):
        img.rect(x - 3, 185, x + 3, 187, K)
        img.rect(x - 2, 184, x + 2, 187, W)


MOUSE = grids.read("mouse")
# where each of her grids lies on the screen: her feet on row 180, facing right beside her
# cane, or facing left with the present on her way back from the fort
MOUSE_AT = {"sit": (121, 118), "twitch": (121, 118), "alert": (121, 110), "look": (121, 118),
            "carry": (107, 118), "cane": (112, 118), "cane held": (158, 126),
            "present": (111, 145), "dust": (145, 171)}


def put(img, name):
    grids.stamp(img, MOUSE[name], *MOUSE_AT[name])


SOLDIER = grids.read("soldier")
SOLDIER_TOP = 35  # his first row in the sprite: screen row 110, where sprite 8 starts


def soldier_figure(pose, x, w=80):
    """The soldier in pose ("a", "b" or "c") with his left edge at x on a w x 106 canvas of
    the stage's depth, standing in rows 35-105 (screen rows 110-180): his whole figure lies
    below sprite 8's first row, so each of the four draws of a walk can put all of him one
    step on."""
    # drawn on the screen's own rows, so his dithers take the screen's phase; 12: any byte
    # column has the same phase
    img = Img(w, 181, K)
    paint_backdrop(img, 12, 0)
    grids.stamp(img, SOLDIER[pose], x, 75 + SOLDIER_TOP)
    return img.crop(0, 75, w, 106)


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
    grids.stamp(img, STAGE["bravo"], 168, 83)


SOLDIER_COL = 7  # where his first walk starts


def screen_state(mouse_state="sit", fort_on=False):
    img = Img(320, 200, K)
    stage(img)
    if mouse_state is not None:
        # the toy soldier stands on the stage from the start, just where his first walk
        # draws him (sprite 7 at (7, 75)): he comes alive there, and the card shows him
        img.blit(soldier_sprite("a"), 4 * SOLDIER_COL, 75)
    if mouse_state in ("sit", "twitch", "alert"):
        put(img, "cane")
        put(img, mouse_state)
    elif mouse_state == "look":
        # she has snatched up her cane and looks back as she turns to run; next she is
        # gone, cane and all, before the soldier marches through
        put(img, "cane held")
        put(img, "look")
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
    put(back, "carry")
    put(back, "present")
    put(back, "dust")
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
