#!/usr/bin/env python3
"""X07C and X08C: the carolers and the reindeer ride, over a little town at night.

X07C  1      two carolers with a lantern, as they come on            16 x 90 at (11, 91)
      2..5   four carolers walking, four strides (5 black bytes right) 27 x 82/83
      6      the carol rising from them: notes                        at (35, 102)
      7      a window lights up: the girl waits in it                 at (27, 57)
      8      the star on the church steeple shines                    at (21, 17)
      9      a little mouse running over the snow                     6 x 8 at row 180
      10     the town above row 77, the street's far side (a lamp on a pier, an iron
             railing, the kerb) to row 95, the dark road, snow from row 179  74 x 176 at (3, 12)

X08C  1      the sleigh and the reindeer pulling it, down to the knees 33 x 36 at (m, 129)
      2, 3   the runners and the deer's legs from the knees, two strides 33 x 23 at (m, 165)
      4      the town as the ride finds it, the girl out of her window 21 x 102 at (12, 26)
             and in the sleigh (its lower part travels at m + 3)
      5      the girl riding, waving, among the carolers              21 x 51 at (m+3, 77)
      6      the reindeer's neck and head with antlers                10 x 30 at (m+25, 100)

The sleigh and the deer are drawn pixel by pixel in grids/ride.txt; the body box reaches
under the head's, so the deer's chest and forelegs stand below its head.

The carolers stand below row 140, out of the carol's band; the ride's black strips wipe
rows 77-175 behind it, and the snow below (rows 179-187, the same along every row) is
carried in the legs' trailing bytes, so the street keeps its snow. The far side's railing
repeats every 4 pixels, so the riders' boxes carry it in their top rows; their strips take
it along behind them, right of the pier, which the ride never reaches."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import grids  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside, Screen  # noqa: E402
from common import preview, previews, run  # noqa: E402

STREET = 76  # last row of the town


# ---------------------------------------------------------------------------
# the town
TOWN = grids.read("town")
GIRL_HOUSE = 103  # her window's glass is x 109-116, rows 58-67 (sprite 7 at (27, 57))
# name, left edge, wall colour, whether the windows are lit (left, right)
STREET_ROW = [("house", 10, R, (True, False)), ("townhouse", 48, C, (False, True)),
              ("steeple", 84, C, (True,)), ("house", GIRL_HOUSE, R, (True, True)),
              ("pine", 135, C, (False,)), ("townhouse", 148, C, (True, True)),
              ("house", 180, R, (False, True)), ("pine", 212, C, (False,)),
              ("townhouse", 227, R, (True, False)), ("house", 258, C, (True, True)),
              ("pine", 291, C, (False,))]


def town(window_lit=False, star_lit=False, girl_waits=False, ride_passed=False):
    """The whole screen of the village; ride_passed: as the ride leaves it, its black
    strips having taken the street's far side right of the pier along."""
    img = Img(320, 200, K)
    things.starfield(img, 12, 12, 307, 44, 45, seed=21, avoid=[(80, 12, 104, 36), (240, 12, 276, 40)], big=3)
    things.moon(img, 258, 26, 10)
    # the snowy hills beyond the roofs, far and dim: a moonlit crest over a quarter of
    # cyan, so the firs in front of them still stand out
    for x in range(12, 308):
        crest = int(47 + 5 * math.sin(x / 37.0) + 3 * math.sin(x / 13.0 + 1))
        img.set(x, crest, C)
        for y in range(crest + 2, STREET + 1):
            if y % 2 == 0 and (x + y // 2 * 2) % 4 == 0:
                img.set(x, y, C)
    # houses along the street, the steeple among them, firs between
    for name, x, wall, lit in STREET_ROW:
        grid = TOWN[name]
        glass = {"l": W if lit[0] else K, "m": W if lit[-1] else K}
        if name == "house" and x == GIRL_HOUSE and not window_lit:
            glass["l"] = K
        grids.stamp(img, grid, x, STREET + 1 - len(grid), {"a": wall, "b": (wall, K), **glass})
    # the star on the steeple
    cx = 92  # the steeple's middle
    if star_lit:
        star(img, cx, 25, 7, R)
        star(img, cx, 25, 5, W)
        for dx, dy in ((-8, 0), (8, 0), (0, -8)):
            img.set(cx + dx, 25 + dy, W)
    else:
        star(img, cx, 25, 4, C)
    img.vline(cx, 29, 31, C)
    # snow along the street's edge
    img.rect(12, STREET - 1, 307, STREET, W)
    for x in range(12, 308, 9):
        img.ellipse(x + 4, STREET - 2, 5, 2, W)
    if girl_waits:
        girl_at_window(img, 109, 58)
    img.rect(0, STREET + 1, 319, 199, K)
    far_side(img, 12 if ride_passed else 308)
    ground(img)
    if ride_passed:
        tracks(img, 12, 307)
    return img


# ---------------------------------------------------------------------------
# the street's far side, rows 77-95: a drift at its left end, a pier, then the railing.
# Everything below it down to row 178 is the dark road: the script clears boxes there
# (the carol's, and x 236-290 down to row 178), so nothing drawn there could stay whole.
FAR_SIDE = 77
RAILING_X = 44  # the ride's strips wipe rows 77-127 from here on, and nothing left of it


def far_side(img, railing_end=308, dx=0):
    """The far side over img, which shows the screen from x = dx (a multiple of 4) on; the
    railing runs from RAILING_X to railing_end."""
    def tile(name, x):
        if x + 4 > dx and x < dx + img.w:
            grids.stamp(img, TOWN[name], x - dx, FAR_SIDE)
    for x in range(RAILING_X, railing_end, 4):
        tile("railing", x)
    if dx < RAILING_X:
        grids.stamp(img, TOWN["drift"], 12 - dx, FAR_SIDE)
        grids.stamp(img, TOWN["pier"], RAILING_X - 8 - dx, FAR_SIDE)
        lamp = TOWN["lamp"]
        grids.stamp(img, lamp, RAILING_X - 8 - dx, FAR_SIDE - len(lamp))


# ---------------------------------------------------------------------------
# the street's snow: plain along each row, so that every figure that walks over it
# (by 2, 3 or 5 bytes a step) carries it in its margins and leaves it whole
GROUND = 179  # first row of the snow; the figures stand on row 178


def ground(img, x0=0, x1=319):
    img.rect(x0, GROUND, x1, 187, W)
    img.hline(x0, x1, GROUND, C)
    for y in (182, 185):
        for x in range(x0, x1 + 1):
            if x % 4 == (0 if y == 182 else 2):
                img.set(x, y, C)


TRACKS = (180, 184)  # the furrows the sleigh's runners leave, the far one and the near


def tracks(img, x0, x1):
    """The runners' furrows in the street's snow over x0-x1: the sleigh leaves them
    behind it in the trailing bytes of its legs' box, which is all that box leaves."""
    for y in TRACKS:
        img.hline(x0, x1, y, C)


# ---------------------------------------------------------------------------
# carolers
CAROLERS = grids.read("carolers")


def caroler(img, x, floor, stride, hat, coat, facing=-1, seated=False):
    """A child caroler 38 rows tall (39 in the passing strides 1 and 3, the walk's bob),
    feet on row `floor`, x = centre, singing towards `facing`; seated, only the top down
    to the coat's hem on row `floor` is drawn (the legs are in the sleigh)."""
    scarf = R if coat != R else C
    colours = {"h": hat, "o": coat, "p": (coat, K), "s": scarf, "n": W}
    top = CAROLERS["caroler"]
    legs = CAROLERS[f"legs {stride % 4}"]
    flip = facing > 0
    if seated:
        grids.stamp(img, top, x - 8, floor - len(top) + 1, colours, flip)
        return
    y = floor + 1 - len(legs)
    grids.stamp(img, legs, x - 8, y, colours, flip)
    grids.stamp(img, top, x - 8, y - len(top), colours, flip)


GROUP = [(19, R, C), (38, C, R), (57, W, R), (76, R, C)]
WALK_FLOOR = 82  # row 178 on screen for sprites at row 96


def group(stride, top=96):
    """Four carolers walking left, the leader with a lantern, in a 108-pixel cell down to
    screen row 178; the right 20 pixels and everything above screen row 139 stay black.
    Each child is a stride on from the one before, so the group never marches in step."""
    floor = 178 - top
    img = Img(108, floor + 1, K)
    for i, (gx, hat, coat) in enumerate(GROUP):
        caroler(img, gx, floor, stride + i, hat, coat)
    # the leader's lantern, held out low on its crook from the songbook hand
    grids.stamp(img, CAROLERS["lantern"], GROUP[0][0] - 18, floor - 23)
    return img


def notes():
    img = Img(80, 38, K)
    def note(x, y, c, double=False):
        img.ellipse(x, y, 3, 2.5, c)
        img.vline(x + 2, y - 12, y, c)
        if double:
            img.ellipse(x + 10, y - 2, 3, 2.5, c)
            img.vline(x + 12, y - 14, y - 2, c)
            img.rect(x + 2, y - 14, x + 12, y - 12, c)
        else:
            img.line(x + 3, y - 12, x + 7, y - 8, c)
    # rows 0-3 stay black: the scene clears rows 96-101 and 106-139 after the carol, and
    # anything in rows 102-105 would be left behind
    note(8, 33, W)
    note(26, 24, R, True)
    note(50, 31, C)
    note(62, 19, W, True)
    things.sparkle(img, 42, 10, W, 2)
    things.sparkle(img, 16, 14, C, 2)
    things.sparkle(img, 72, 33, R, 2)
    assert all(img.get(x, y) == K for x in range(80) for y in range(4)), "notes' top rows"
    return img


def runner():
    """A mouse scampering over the snow: 24 x 8 at row 180. Its last place is the street's
    left end, where the ride picks it up: it rides on on the reindeer's neck."""
    g = Img(24, 200, K)
    ground(g)
    img = g.crop(0, 180, 24, 8)
    img.ellipse(11.5, 3.5, 5.5, 3, C)
    img.ellipse(11.5, 4, 5, 2, C)
    img.poly([(6, 2), (2, 4), (6, 5)], C)
    img.ellipse(9, 1, 1.5, 1.5, R)
    img.set(9, 1, C)
    img.set(3, 3, K)
    img.line(17, 4, 23, 1, K)
    img.set(8, 7, K)
    img.set(14, 7, K)
    return img


def standing_pair():
    """Two carolers stepping on with a lantern, 64 x 90 at (11, 91): it covers all of the
    soldier the previous scene leaves at (4, 75), and rows 91-96 stay black."""
    img = Img(64, 90, K)
    floor = 87
    caroler(img, 24, floor, 1, R, C, facing=1)
    caroler(img, 44, floor, 3, C, R, facing=-1)
    # the lantern on its crook, held by the first
    grids.stamp(img, CAROLERS["lantern"], 6, floor - 22)
    return img


# ---------------------------------------------------------------------------
# the ride: a reindeer pulling a sleigh, drawn pixel by pixel in grids/ride.txt
RIDE = grids.read("ride")
SLEIGH_X, DEER_X = 8, 80  # where the sleigh and the deer stand in the ride, m * 4 = 0
RUNNERS_END = SLEIGH_X + 68  # the runners' front curl: the furrows reach that far
RIDE_W = 132  # the body's and the legs' width: to the deer's chest, past the last caroler


def reindeer(img, x, stride):
    """The sleigh and its reindeer trotting right; x = the ride's left edge (column m * 4).

    The body sprite covers x .. x + 131, rows 129-164, the legs x .. x + 131, rows 165-187,
    the head x + 100 .. x + 139, rows 100-129: the neck rises through row 129 right of
    x + 100, where both boxes draw it alike, and it is wide enough to stay joined in the
    moment between the head's draw and the body's, when the body still stands a step back. The first 8 pixels stay black (the box behind
    the body wipes 3 bytes, the legs carry 2 of their own), and the sleigh's rim on row 129
    lies under the riders, who sit on rows 77-127."""
    grids.stamp(img, RIDE["sleigh"], x + SLEIGH_X, 129)
    grids.stamp(img, RIDE["deer"], x + DEER_X, 100)
    grids.stamp(img, RIDE[f"stride {stride + 1}"], x + DEER_X, 165)


GIRL = grids.read("girl")


def girl(img, x, floor, pose):
    """The girl in a red hood, x = her middle, sitting with her hem on row `floor`; pose
    "gift" holds a present on her lap, "wave" waves."""
    grid = GIRL["holding" if pose == "gift" else "waving"]
    grids.stamp(img, grid, x - 12, floor + 1 - len(grid))


RIDERS = (8, 20, 48, 59)  # the carolers' middles in the sleigh, in sprite 5
GIRL_X = 34  # her middle in the travelling part (m * 4 + 12 on): the sleigh's middle


def riders(img):
    """The four carolers the sleigh has taken along, two behind the girl and two before
    her, in their own hats and coats, singing on; their coats end on row 50 of sprite 5,
    just above the sleigh's rim (screen row 129). They stood in the street until the
    sleigh passed in front of them: nobody is seen twice."""
    for cx, (_, hat, coat) in zip(RIDERS, GROUP):
        caroler(img, cx, 50, 0, hat, coat, facing=1, seated=True)


def girl_at_window(img, wx, wy):
    """The girl waiting at the lit 8 x 10 window whose top-left pixel is (wx, wy)."""
    grids.stamp(img, GIRL["at the window"], wx - 2, wy)


def main():
    t0 = town()
    t1 = town(window_lit=True, girl_waits=True)
    t2 = town(window_lit=True, star_lit=True, girl_waits=True)
    t3 = town(window_lit=True, star_lit=True)   # she has gone out to the ride
    R7 = (108, 57, 16, 14)
    R8 = (84, 17, 24, 22)  # sprite 8 is drawn at (21, 17)
    assert_inside(diff_box(t0, t1), R7, "window")
    assert_inside(diff_box(t1, t2), R8, "star")
    strides = [group(s, top=97 if s == 0 else 96) for s in range(4)]
    pair = standing_pair()
    assert all(pair.get(x, y) == K for x in range(64) for y in list(range(6)) + [88, 89]), "pair's edges"
    x07 = [pair] + strides + [notes(), t1.crop(*R7), t2.crop(*R8), runner(),
                                          t0.crop(12, 12, 296, 176)]
    for g in strides:
        assert all(g.get(x, y) == K for x in range(88, 108) for y in range(g.h)), "walkers' right margin"
        top = 97 if g is strides[0] else 96
        assert all(g.get(x, y) == K for x in range(108) for y in range(140 - top)), "clear of the carol"
    save_set("X07C", x07)

    # the ride, drawn at m = 0 on a wide canvas shifted right by 40 pixels
    def ride(stride):
        img = Img(400, 200, K)
        ground(img)
        tracks(img, 0, 40 + RUNNERS_END)
        reindeer(img, 40, stride)
        return img
    r0, r1 = ride(0), ride(1)
    # the body ends where the legs begin, and both end at the chest: every byte they copy
    # is paid for on the way to the song's next play, which the ride must not keep waiting
    body = r0.crop(40, 129, RIDE_W, 36)
    legs0 = r0.crop(40, 165, RIDE_W, 23)
    legs1 = r1.crop(40, 165, RIDE_W, 23)
    head = r0.crop(140, 100, 40, 30)
    for r in (r0, r1):
        assert all(r.get(x, y) == K for x in range(0, 140) for y in range(100, 129)), "above the body"
        assert all(r.get(x, y) == K for x in range(40 + RIDE_W, 400) for y in range(130, 179)), \
            "ahead of the chest"
        assert all(r.get(x, y) == K for x in range(0, 400) for y in range(0, 100)), "above the head"
        assert all(r.get(x, y) == K for x in range(180, 400) for y in range(0, 179)), "ahead"
        assert all(r.get(x, y) == K for x in range(40, 48) for y in range(129, 179)), "the body's first bytes"
    for spr in (legs0, legs1):
        assert spr.crop(0, 14, 8, 9).px == ground_strip(8).px, "legs' trail: the snow and its furrows"
        assert all(spr.get(x, y) == K for x in range(8) for y in range(14)), "legs' left margin"
    assert r0.crop(40, 100, 140, 65).px == r1.crop(40, 100, 140, 65).px, "body the same in both strides"
    # sprite 4: the town as the ride finds it, the girl out of her window and on the
    # sleigh; its lower part travels at m + 3, sprite 5 (the same girl waving) after it
    t = t3.copy()
    t.rect(48, 96, 131, 127, K)
    girl(t, 48 + GIRL_X, 127, "gift")
    s4 = t.crop(48, 26, 84, 102)
    g5 = Img(84, 200, K)
    far_side(g5, dx=RAILING_X + 32)  # any byte column: the railing repeats every 4 pixels
    g5 = g5.crop(0, 77, 84, 51)
    riders(g5)
    girl(g5, GIRL_X, 50, "wave")
    x08 = [body, legs0, legs1, s4, g5, head]
    save_set("X08C", x08)

    if not previews():
        return
    s = framed_screen()
    s.draw(x07[9], 3, 12)
    s.draw(x07[1], 30, 97)
    s.draw(x07[5], 35, 102)
    s.draw(x07[6], 27, 57)
    s.draw(x07[7], 21, 17)
    s.draw(x07[8], 12, 180)
    preview(s, "x07_town.png")


def ground_strip(w):
    """The street's snow as the ride leaves it, furrowed."""
    g = Img(w, 200, K)
    ground(g)
    tracks(g, 0, w - 1)
    return g.crop(0, GROUND, w, 9)


if __name__ == "__main__":
    run(main, __doc__)
