#!/usr/bin/env python3
"""X07C and X08C: the carolers and the reindeer ride, over a little town at night.

X07C  1      two carolers with a lantern, as they come on            16 x 92 at (11, 91)
      2..5   four carolers walking, four strides (5 black bytes right) 27 x 86
      6      the carol rising from them: notes                        at (35, 102)
      7      a window of the town lights up                           at (27, 57)
      8      the star on the church steeple shines                    at (21, 17)
      9      a little mouse running along the bottom                  6 x 8
      10     the town: rooftops and steeple in rows 12-76, black below 74 x 176 at (3, 12)

X08C  1      the reindeer's body with a saddle blanket, down to the knees 25 x 47 at (m, 129)
      2, 3   its legs from the knees in two strides (2 black bytes left) 25 x 23 at (m, 165)
      4      a street lamp in the town, a girl waiting near it         21 x 102 at (12, 26)
      5      the girl riding                                           21 x 51 at (m+3, 77)
      6      the reindeer's neck and head with antlers                10 x 30 at (m+25, 100)

The town stands above row 77 only: below it the carolers, the runner and the ride all
move over black, and the ride's black strips leave the street black behind it."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside, Screen  # noqa: E402

STREET = 76  # last row of the town


# ---------------------------------------------------------------------------
# the town
def house(img, x0, x1, roof_top, wall_top, windows, c_wall=R):
    img.rect(x0, wall_top, x1, STREET, K)
    img.rect(x0 + 1, wall_top + 1, x1 - 1, STREET, c_wall)
    mid = (x0 + x1) / 2
    img.poly([(x0 - 4, wall_top + 1), (mid, roof_top - 1), (x1 + 4, wall_top + 1)], K)
    img.poly([(x0 - 3, wall_top), (mid, roof_top), (x1 + 3, wall_top)], W)
    img.line(x0 - 3, wall_top, mid, roof_top, C)
    img.line(mid, roof_top, x1 + 3, wall_top, C)
    for wx, wy, lit in windows:
        img.rect(wx - 1, wy - 1, wx + 8, wy + 10, K)
        img.rect(wx, wy, wx + 7, wy + 9, W if lit else K)
        img.rect(wx - 1, wy + 4, wx + 8, wy + 4, C)
        img.rect(wx + 3, wy, wx + 4, wy + 9, C)
        img.box(wx - 1, wy - 1, wx + 8, wy + 10, C)
        img.hline(wx - 2, wx + 9, wy + 11, W)


def town(window_lit=False, star_lit=False):
    img = Img(320, 200, K)
    things.starfield(img, 12, 12, 307, 44, 45, seed=21, avoid=[(80, 12, 104, 36), (240, 12, 276, 40)], big=3)
    things.moon(img, 258, 26, 10)
    # church with its steeple; the star sprite sits at (84, 17)
    cx = 92
    img.rect(cx - 8, 40, cx + 8, STREET, K)
    img.box(cx - 8, 40, cx + 8, STREET, C)
    img.poly([(cx - 10, 41), (cx, 30), (cx + 10, 41)], W)
    img.line(cx - 10, 41, cx, 30, C)
    img.line(cx, 30, cx + 10, 41, C)
    img.rect(cx - 3, 48, cx + 3, 56, W)
    img.rect(cx, 48, cx, 56, R)
    img.hline(cx - 3, cx + 3, 52, R)
    # church body
    img.rect(cx + 8, 52, cx + 42, STREET, K)
    img.box(cx + 8, 52, cx + 42, STREET, C)
    img.poly([(cx + 6, 53), (cx + 25, 44), (cx + 44, 53)], W)
    for wx in (cx + 14, cx + 24, cx + 34):
        img.rect(wx, 58, wx + 3, 66, R)
        img.hline(wx + 1, wx + 2, 57, R)
    # the star on the steeple
    if star_lit:
        star(img, cx, 25, 7, R)
        star(img, cx, 25, 5, W)
        for dx, dy in ((-8, 0), (8, 0), (0, -8)):
            img.set(cx + dx, 25 + dy, W)
    else:
        star(img, cx, 25, 4, C)
    img.vline(cx, 29, 31, C)
    # houses along the street
    house(img, 14, 44, 38, 54, [(24, 60, True)])
    house(img, 50, 76, 44, 56, [(58, 62, False)], c_wall=C)
    house(img, 104, 132, 40, 54, [(109, 58, window_lit), (121, 62, True)])
    house(img, 142, 176, 36, 52, [(150, 58, True), (163, 58, False)], c_wall=C)
    house(img, 182, 214, 42, 56, [(192, 62, True)])
    house(img, 220, 250, 38, 54, [(226, 60, False), (238, 60, True)], c_wall=C)
    house(img, 256, 304, 44, 58, [(266, 63, True), (288, 63, True)])
    # chimneys with snow
    for x, y in ((34, 42), (164, 40), (294, 48)):
        img.rect(x - 3, y - 6, x + 3, y + 4, K)
        img.rect(x - 2, y - 5, x + 2, y + 4, R)
        img.rect(x - 3, y - 7, x + 3, y - 5, W)
    # snow along the street's edge
    img.rect(12, STREET - 1, 307, STREET, W)
    for x in range(12, 308, 9):
        img.ellipse(x + 4, STREET - 2, 5, 2, W)
    # a fir between houses
    things.pine(img, 138, STREET, 30, 14)
    things.pine(img, 217, STREET, 26, 12)
    img.rect(0, STREET + 1, 319, 199, K)
    return img


# ---------------------------------------------------------------------------
# carolers
def caroler(img, x, floor, stride, hat, coat, facing=-1, mouth=True):
    """A child caroler about 40 rows tall with its feet on row `floor`, x = centre."""
    f = facing
    # legs
    if stride == 0:
        legs = [(-3, -3), (3, 3)]
    elif stride == 1:
        legs = [(-6, -1), (5, 2)]
    elif stride == 2:
        legs = [(-1, -4), (1, 4)]
    else:
        legs = [(5, -2), (-5, 1)]
    for top_dx, foot_dx in legs:
        img.line(x + top_dx * 0.3, floor - 12, x + top_dx, floor - 2, W, 2)
        img.rect(x + top_dx - 2 + (f < 0) * -1, floor - 1, x + top_dx + 2, floor, W)
    # coat
    img.poly([(x - 5, floor - 28), (x + 5, floor - 28), (x + 8, floor - 11), (x - 8, floor - 11)], coat)
    img.hline(x - 8, x + 8, floor - 11, W)
    # songbook held in front
    img.rect(x + 4 * f - 3, floor - 24, x + 4 * f + 3, floor - 19, W)
    img.vline(x + 4 * f, floor - 24, floor - 19, K)
    # head
    img.ellipse(x, floor - 33, 5, 5, W)
    img.set(x + 2 * f, floor - 34, K)
    if mouth:
        img.rect(x + 3 * f, floor - 31, x + 3 * f, floor - 30, R)
    # scarf
    img.rect(x - 5, floor - 28, x + 5, floor - 27, R if coat != R else C)
    img.rect(x - f * 4, floor - 27, x - f * 3, floor - 22, R if coat != R else C)
    # bobble hat
    img.poly([(x - 6, floor - 35), (x + 6, floor - 35), (x - 3 * f, floor - 44)], hat)
    img.hline(x - 6, x + 6, floor - 35, W)
    img.ellipse(x - 3 * f, floor - 45, 2, 2, W)


GROUP = [(16, R, C), (34, C, R), (52, W, R), (70, R, C)]


def group(stride, lantern=True):
    """Four carolers walking left in a 108 x 86 cell; the right 20 pixels stay black."""
    img = Img(108, 86, K)
    floor = 84
    for i, (gx, hat, coat) in enumerate(GROUP):
        caroler(img, gx, floor - (1 if (stride + i) % 2 else 0), (stride + i) % 4, hat, coat)
    if lantern:
        # the leader's lantern on a pole
        img.line(9, floor - 22, 6, 10, W, 1)
        img.hline(2, 12, 10, W)
        img.rect(2, 11, 10, 20, K)
        img.box(2, 11, 10, 20, C)
        img.rect(4, 13, 8, 18, W)
        img.rect(5, 14, 7, 17, R)
        img.poly([(1, 11), (11, 11), (6, 6)], C)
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
    img = Img(24, 8, K)
    img.ellipse(12, 4, 6, 3, W)
    img.poly([(6, 3), (1, 5), (6, 6)], W)
    img.ellipse(9, 1, 2, 2, R)
    img.set(3, 4, K)
    img.set(1, 5, R)
    img.line(18, 4, 23, 2, R)
    img.set(9, 7, W)
    img.set(15, 7, W)
    return img


def standing_pair():
    img = Img(64, 92, K)
    floor = 90
    caroler(img, 22, floor, 0, R, C, facing=1)
    caroler(img, 44, floor, 0, C, R, facing=-1)
    img.line(14, floor - 22, 10, 18, W)
    img.rect(5, 18, 15, 28, K)
    img.box(5, 18, 15, 28, C)
    img.rect(7, 20, 13, 26, W)
    img.rect(8, 21, 12, 25, R)
    img.poly([(4, 18), (16, 18), (10, 13)], C)
    return img


# ---------------------------------------------------------------------------
# the ride
def reindeer(img, x, stride):
    """The reindeer trotting right; x = the body sprite's left edge (column m * 4).

    The body sprite ends at x + 99 and starts at row 129; the head sprite begins at
    x + 100 and ends at row 129; nothing else draws near their corner. So the back is
    flat along row 129 and the chest's front stands at x + 99, while the neck rises
    from x + 100 with the shaggy white ruff of a reindeer hanging to row 129: body and
    neck meet along that corner and no pixel of the animal lies outside the two sprites.
    The thighs end at row 164 in the body sprite, the same for both strides, and the
    legs sprites take over from the knees at row 165."""
    # tail
    img.poly([(x + 22, 133), (x + 13, 129), (x + 15, 137), (x + 22, 139)], W)
    # body: rounded rump, flat back along row 129, chest front at x + 99
    img.ellipse(x + 34, 140, 14, 11, R)
    img.rect(x + 34, 129, x + 99, 147, R)
    img.poly([(x + 84, 147), (x + 99, 143), (x + 96, 151), (x + 84, 153)], R)
    img.ellipse(x + 60, 149, 26, 4, R)
    img.ellipse(x + 60, 150, 19, 2, W)          # pale belly
    # thighs tapering to the knees at row 164; the far legs a step behind
    for kx in KNEES:
        img.poly([(x + kx - 5, 146), (x + kx + 5, 146), (x + kx + 3, 164), (x + kx - 2, 164)], R)
    img.ellipse(x + 31, 148, 9, 8, R)
    img.ellipse(x + 89, 148, 8, 7, R)
    img.line(x + 36, 150, x + 38, 164, K)
    img.line(x + 90, 154, x + 90, 164, K)
    img.line(x + 22, 136, x + 27, 131, K)         # the haunch
    # saddle blanket, the rider sits just above it
    img.rect(x + 44, 129, x + 76, 139, C)
    img.hline(x + 44, x + 76, 137, W)
    for bx in range(x + 45, x + 77, 4):
        img.set(bx, 140, W)
    img.rect(x + 58, 139, x + 62, 147, C)          # girth strap
    # neck, rising from the chest's top corner
    img.poly([(x + 100, 129), (x + 100, 119), (x + 105, 112), (x + 112, 108), (x + 120, 110),
              (x + 119, 120), (x + 117, 129)], R)
    # the ruff hanging to the body's line
    img.poly([(x + 108, 121), (x + 118, 119), (x + 119, 126), (x + 117, 129), (x + 115, 127),
              (x + 113, 129), (x + 111, 127), (x + 109, 129), (x + 107, 126)], W)
    # collar with a bell
    img.line(x + 101, 119, x + 118, 114, C, 2)
    img.ellipse(x + 104, 122, 2.5, 2.5, W)
    img.hline(x + 102, x + 106, 124, C)
    img.set(x + 104, 125, K)
    # head
    img.ellipse(x + 117, 109, 7, 5, R)
    img.ellipse(x + 127, 112, 6.5, 3.5, R)
    img.ellipse(x + 134, 111, 2.5, 2.5, W)          # a shiny nose
    img.hline(x + 124, x + 130, 115, K)             # mouth line
    img.rect(x + 119, 107, x + 120, 108, K)         # eye
    img.set(x + 120, 107, W)
    img.poly([(x + 110, 107), (x + 103, 105), (x + 109, 110)], R)   # ear
    img.line(x + 105, 106, x + 108, 107, W)
    # antlers, branching wide over the head
    img.line(x + 113, 105, x + 108, 101, W, 2)
    img.line(x + 108, 101, x + 103, 100, W)
    img.line(x + 111, 103, x + 112, 100, W)
    img.line(x + 119, 105, x + 124, 101, W, 2)
    img.line(x + 124, 101, x + 129, 100, W)
    img.line(x + 121, 103, x + 120, 100, W)
    # lower legs from the knees
    feet = FEET[stride]
    for kx, fx in zip(KNEES, feet):
        img.line(x + kx, 166, x + (kx + fx) / 2, 176, R, 4)
        img.line(x + (kx + fx) / 2, 176, x + fx, 183, R, 3)
        img.rect(x + fx - 2, 184, x + fx + 3, 186, W)
        img.hline(x + fx - 2, x + fx + 3, 186, C)


KNEES = (28, 42, 84, 94)
FEET = ((18, 48, 76, 96), (36, 34, 92, 86))


def girl(img, x, floor, riding):
    """The girl in a red hood, x = centre; standing or sitting on row `floor`."""
    if riding:
        # sitting astride, one leg showing, waving
        img.poly([(x - 7, floor - 20), (x + 8, floor - 20), (x + 10, floor), (x - 10, floor)], R)
        img.hline(x - 10, x + 10, floor, W)
        img.line(x + 6, floor - 18, x + 16, floor - 30, R, 3)
        img.ellipse(x + 17, floor - 32, 2, 2, W)
        img.line(x - 6, floor - 16, x - 12, floor - 6, R, 3)
        top = floor - 20
    else:
        img.poly([(x - 7, floor - 30), (x + 8, floor - 30), (x + 11, floor - 8), (x - 10, floor - 8)], R)
        img.hline(x - 10, x + 11, floor - 8, W)
        img.line(x - 3, floor - 8, x - 3, floor - 1, W, 2)
        img.line(x + 3, floor - 8, x + 3, floor - 1, W, 2)
        img.rect(x - 5, floor, x - 1, floor, C)
        img.rect(x + 2, floor, x + 6, floor, C)
        # mittens holding a candle
        img.rect(x - 1, floor - 22, x + 2, floor - 19, W)
        img.rect(x, floor - 28, x + 1, floor - 23, W)
        img.set(x, floor - 30, R)
        img.set(x + 1, floor - 29, R)
        top = floor - 30
    # hood and face
    img.ellipse(x, top - 7, 8, 8, R)
    img.ellipse(x + 1, top - 6, 5, 5, W)
    img.set(x + 3, top - 7, K)
    img.set(x - 1, top - 7, K)
    img.rect(x + 1, top - 4, x + 2, top - 4, R)
    img.ellipse(x, top - 15, 2, 2, W)


def lantern_wall(img):
    """A street lamp on the snowy edge of the street, between the cyan house and the
    church, where the girl waits; it stands wholly above row 77 so it stays behind when
    the lower half of sprite 4 travels."""
    px = 80
    # post and its foot in the snow
    img.rect(px - 2, 47, px + 2, STREET - 1, K)
    img.rect(px - 1, 48, px + 1, STREET - 1, C)
    img.vline(px + 1, 48, STREET - 1, W)
    img.rect(px - 3, STREET - 4, px + 3, STREET - 1, C)
    # arms holding the lamp
    img.hline(px - 4, px + 4, 47, C)
    # the lamp: a cap, a lit glass with its flame, a base
    img.poly([(px - 7, 35), (px + 7, 35), (px, 28)], K)
    img.poly([(px - 6, 34), (px + 6, 34), (px, 29)], C)
    img.set(px, 27, W)
    img.rect(px - 6, 35, px + 6, 46, K)
    img.box(px - 5, 35, px + 5, 45, C)
    img.rect(px - 4, 36, px + 4, 44, W)
    img.poly([(px, 37), (px + 2, 41), (px, 44), (px - 2, 41)], R)
    img.hline(px - 5, px + 5, 46, C)


def main():
    t0 = town()
    t1 = town(window_lit=True)
    t2 = town(window_lit=True, star_lit=True)
    R7 = (108, 57, 16, 14)
    R8 = (84, 17, 24, 22)  # sprite 8 is drawn at (21, 17)
    assert_inside(diff_box(t0, t1), R7, "window")
    assert_inside(diff_box(t1, t2), R8, "star")
    strides = [group(s) for s in range(4)]
    x07 = [standing_pair()] + strides + [notes(), t1.crop(*R7), t2.crop(*R8), runner(),
                                          t0.crop(12, 12, 296, 176)]
    for g in strides:
        assert all(g.get(x, y) == K for x in range(88, 108) for y in range(86)), "walkers' right margin"
        assert all(g.get(x, y) == K for x in range(108) for y in range(6)), "walkers' top rows"
    save_set("X07C", x07)

    # the ride, drawn at m = 0 on a wide canvas shifted right by 40 pixels
    def ride(stride):
        img = Img(400, 200, K)
        reindeer(img, 40, stride)
        return img
    r0, r1 = ride(0), ride(1)
    body = r0.crop(40, 129, 100, 47)
    legs0 = r0.crop(40, 165, 100, 23)
    legs1 = r1.crop(40, 165, 100, 23)
    head = r0.crop(140, 100, 40, 30)
    for spr in (legs0, legs1):
        assert all(spr.get(x, y) == K for x in range(8) for y in range(23)), "legs' left margin"
    for r in (r0, r1):
        assert all(r.get(x, y) == K for x in range(0, 140) for y in range(100, 129)), "above the body"
        assert all(r.get(x, y) == K for x in range(140, 400) for y in range(130, 200)), "below the head"
        assert all(r.get(x, y) == K for x in range(0, 400) for y in range(0, 100)), "above the head"
        assert all(r.get(x, y) == K for x in range(180, 400) for y in range(0, 200)), "ahead"
    assert r0.crop(40, 129, 100, 36).px == r1.crop(40, 129, 100, 36).px, "body the same in both strides"
    # sprite 4: the lantern and the girl, cut from the town as the ride finds it
    t = t2.copy()
    lantern_wall(t)
    t.rect(48, 77, 131, 127, K)
    girl(t, 92, 126, riding=False)
    s4 = t.crop(48, 26, 84, 102)
    g5 = Img(84, 51, K)
    girl(g5, 44, 50, riding=True)
    x08 = [body, legs0, legs1, s4, g5, head]
    save_set("X08C", x08)

    # previews
    s = framed_screen()
    s.draw(x07[9], 3, 12)
    s.draw(x07[1], 30, 97)
    s.draw(x07[5], 35, 102)
    s.draw(x07[6], 27, 57)
    s.draw(x07[7], 21, 17)
    s.draw(x07[8], 12, 180)
    s.save("/tmp/x07_town.png")
    s.box(131, 106, 219, 139)
    feet = [1]

    def procession_step(m):
        # One step of the ride as the scene draws it: head, body and the alternating legs,
        # each with the black strip that wipes its trail.
        c6 = m + 25
        if 4 < c6 < 79:
            s.box(4 * c6 - 8, 100, 4 * c6 - 1, 129)
        s.draw(head, c6, 100)
        if m > 4:
            s.box(4 * m - 12, 129, 4 * m - 1, 175)
        s.draw(body, m, 129)
        s.draw((legs0, legs1)[feet[0] - 1], m, 165)
        feet[0] = 3 - feet[0]

    for m in range(-50, 9, 2):
        procession_step(m)
    s.draw(s4, 12, 26)
    s.save("/tmp/x08_meet.png")
    for m in range(10, 17, 2):
        procession_step(m)
        c4 = m + 3
        s.box(4 * c4 - 8, 77, 4 * c4 - 1, 127)
        s.draw(s4, c4, 77, skip_rows=51, width=21)
    s.draw(g5, 19, 77)
    for m in range(18, 40, 2):
        procession_step(m)
        c5 = m + 3
        s.box(4 * c5 - 8, 77, 4 * c5 - 1, 127)
        s.draw(g5, c5, 77)
    s.save("/tmp/x08_ride.png")


if __name__ == "__main__":
    main()
