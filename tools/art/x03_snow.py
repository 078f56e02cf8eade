#!/usr/bin/env python3
"""X03C: the snow scene and its reprise.

 1  scene A: a snowy night village, a snowman on a mound        74 x 178 at (3, 11)
 2  the snowman, arms down (scene A's own pixels)               21 x 63 at (41, 94)
 3  the snowman waving                                           21 x 63 at (41, 94)
 4  scene B: a red house at night, windows dark, sleigh aloft    74 x 176 at (3, 12)
 5  the sleigh with the reindeer's legs in the other stride      at (15, 24)
 6  the heading: a star and "JOY", centred on the screen (x 160) 36 x 56 at (32, 18)
 7  a window lit with a candle        (at 23,114 and 23,74)      14 x 40
 8  a window lit with a wreath        (at 51,113 and 51,74)      14 x 40
 9  the round window lit with a tree  (at 37,74)                 14 x 40

Each sprite that changes part of a scene is cut from a drawing of the whole scene in
that state, so its edges always match the scene underneath."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star, text  # noqa: E402
import strokefont  # noqa: E402
import things  # noqa: E402
import grids  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside  # noqa: E402
from common import preview, previews, run  # noqa: E402

# Scene A stands at screen (12, 11), scene B at (12, 12).
AX, AY = 12, 11
BX, BY = 12, 12


def interp(points):
    """A smooth profile through (x, y) points (cosine easing between them)."""
    def f(x):
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            if xa <= x <= xb:
                t = (x - xa) / (xb - xa)
                t = (1 - math.cos(t * math.pi)) / 2
                return ya + (yb - ya) * t
        return points[-1][1] if x > points[-1][0] else points[0][1]
    return f


def drift(img, x0, x1, y, phase):
    """A drift's crest from x0 to x1 around row y, and the shade on its lee side below it
    in the shaded snow's checker, deepest in the middle: the white ground gets its form,
    which the alternate colours' grey snow needs. `phase` puts the checker in the screen's
    own (the picture's screen offset, x plus y)."""
    pts = [(x, y + 2 * math.sin((x - x0) / (x1 - x0) * math.pi)) for x in range(x0, x1 + 1, 4)]
    img.polyline(pts, C)
    for x in range(x0, x1 + 1):
        t = (x - x0) / (x1 - x0)
        crest = int(round(y + 2 * math.sin(t * math.pi)))
        for yy in range(crest + 1, crest + 1 + int(round(4 * math.sin(t * math.pi)))):
            if img.get(x, yy) == W and (x + yy + phase) % 2:
                img.set(x, yy, C)


# ---------------------------------------------------------------------------
# Scene A
GROUND_A = interp([(0, 130), (40, 126), (90, 131), (125, 135), (147, 152), (160, 152),
                   (178, 144), (195, 142), (214, 144), (236, 149), (262, 139), (296, 134)])


SNOWMAN = grids.read("snowman")
FIRS = grids.read("firs")


def fir(img, height, cx, base):
    """The fir `height` rows tall (96, 80, 50 or 36) standing on row `base`, centred on
    column cx."""
    g = FIRS[f"fir {height}"]
    grids.stamp(img, g, cx - len(g[0]) // 2, base - len(g) + 1)


def snowman(img, cx, ground, pose):
    """The snowman standing on row `ground`, centred on column cx; pose 1 arms down,
    pose 2 waving."""
    g = SNOWMAN[f"snowman {pose}"]
    grids.stamp(img, g, cx - 29, ground - len(g) + 1)


def scene_a(pose=1):
    img = Img(296, 178, K)
    g = GROUND_A
    # sky
    img.rect(0, 0, 295, 177, K)
    things.moon(img, 34, 26, 13)
    # the heading's box stays starless, for the finale shows it alone on black; the stars
    # thin out towards it rather than stop at a straight edge
    hx0, hx1, hy1 = 32 * 4 - AX, 32 * 4 - AX + 143, 18 - AY + 55  # sprite 6 from row 0 down
    things.starfield(img, 2, 2, 293, 118, 70, seed=7,
                     avoid=[(14, 8, 56, 44), (hx0 - 18, 0, hx1 + 18, hy1 + 18),
                            (140, 70, 250, 150)], big=5)
    rnd = random.Random(3)
    for _ in range(900):
        x, y = rnd.randint(hx0 - 18, hx1 + 18), rnd.randint(2, hy1 + 18)
        d = max(hx0 - x, x - hx1, y - hy1)  # how far outside the box
        if 0 < d and rnd.random() < d / 90 and img.get(x, y) == K and not (140 <= x <= 250 and y >= 70):
            img.set(x, y, W if rnd.random() < 0.7 else C)
    # distant hills, dimmer than the near snow: cyan on black in the screen's checker,
    # under a moonlit crest, so the houses and trees stand before a hill and not on a slab
    far = interp([(0, 118), (60, 112), (118, 121), (142, 160), (236, 160), (258, 124), (296, 114)])
    # the glow of the snow on the night above the hills: a quarter of cyan close to the
    # crest, an eighth higher up, in the screen's own phase
    for x in range(296):
        crest = int(far(x))
        for y in range(max(0, crest - 16), crest):
            sx, sy = x + AX, y + AY
            near = y >= crest - 8
            if (sy % 2 == 0 and (sx + sy // 2 * 2) % 4 == 0) and (near or sy % 4 == 0) \
                    and img.get(x, y) == K:
                img.set(x, y, C)
    for x in range(296):
        for y in range(int(far(x)) + 1, 178):
            img.set(x, y, C if (x + AX + y + AY) % 2 == 0 else K)
        img.set(x, int(far(x)), W)
        img.set(x, int(far(x)) + 1, C)
    # village on the plateau
    grids.stamp(img, grids.read("village")["village"], 2, 62)
    # ground
    for x in range(296):
        img.vline(x, int(g(x)), 177, W)
    # pines
    fir(img, 50, 126, int(g(126)) + 1)
    fir(img, 36, 40, int(g(40)) + 2)
    fir(img, 80, 274, int(g(274)) + 2)
    fir(img, 36, 252, int(g(252)) + 2)
    for x0, x1, y in ((4, 60, 150), (80, 140, 163), (170, 240, 166), (200, 280, 156),
                      (20, 90, 171), (250, 292, 170)):
        drift(img, x0, x1, y, AX + AY)
    # snowman on the mound
    snowman(img, 195, int(g(195)) + 3, pose)
    # the snowman's sprite must show black in its left column (x 164 on screen)
    img.vline(164 - AX, 94 - AY, 156 - AY, K)
    return img


# ---------------------------------------------------------------------------
# Scene B
WALL = (74, 57, 253, 145)
# window bays: sprite rectangles (screen byte column, row) of the lit windows
BAYS = {"left_low": (23, 114), "right_low": (51, 113), "left_up": (23, 74),
        "right_up": (51, 74), "mid_up": (37, 74)}
KIND = {"left_low": "candle", "right_low": "wreath", "left_up": "candle",
        "right_up": "wreath", "mid_up": "tree"}


def window(img, x, y, kind, lit):
    """A window in a 56 x 40 bay whose top-left is (x, y) in scene coordinates.

    Snow falls over the lit windows: a flake on the dark glass keeps the colour it
    covers and writes it back once it moves on if the pixel is then white. So lighting a
    window turns no pixel white that was not white before: the frames, bars, curtains,
    candles, wreaths and stars are all there in the dark, and the light is the glass
    turning red behind them: a warm lamp, which stays warm in the alternate colours where
    cyan glass turned green and dull."""
    glass = R if lit else K
    if kind == "tree":
        cx, cy = x + 28, y + 19
        img.ellipse(cx - 0.5, cy, 15, 15, W)
        img.ellipse(cx - 0.5, cy, 13, 13, C)
        img.ellipse(cx - 0.5, cy, 11, 11, glass)
        things.pine(img, cx, cy + 10, 18, 14, body=C, snow=None, outline=K)
        star(img, cx, cy - 9, 3, W)
        for px, py in ((cx - 3, cy + 1), (cx + 2, cy + 4), (cx - 1, cy + 6), (cx + 1, cy - 2)):
            img.set(px, py, W)
        return
    x0, y0, x1, y1 = x + 13, y + 4, x + 42, y + 32
    img.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 1, W)           # frame
    img.rect(x0, y0, x1, y1, glass)
    mx = (x0 + x1) // 2
    # curtains drawn back, white lace in the dark and against the lamp
    img.poly([(x0, y0), (x0 + 5, y0), (x0 + 2, y1), (x0, y1)], W)
    img.poly([(x1, y0), (x1 - 5, y0), (x1 - 2, y1), (x1, y1)], W)
    img.vline(x0 + 1, y0 + 2, y1 - 2, C)
    img.vline(x1 - 1, y0 + 2, y1 - 2, C)
    if kind == "candle":
        img.rect(mx - 2, y1 - 12, mx + 2, y1 - 1, W)
        img.vline(mx + 2, y1 - 12, y1 - 1, C)
        img.vline(mx, y1 - 14, y1 - 13, K)
        # the candle burns in the dark room too; the lamp adds its glow around it
        img.poly([(mx, y1 - 24), (mx + 4, y1 - 17), (mx, y1 - 13), (mx - 4, y1 - 17)], K)
        img.poly([(mx, y1 - 22), (mx + 3, y1 - 17), (mx, y1 - 14), (mx - 3, y1 - 17)], W)
        img.vline(mx, y1 - 18, y1 - 15, R)
        img.rect(mx - 5, y1, mx + 5, y1, R)
    else:  # wreath
        cy = y0 + 13
        img.ring(mx + 0.5, cy, 9, 9, K, 6)
        img.ring(mx + 0.5, cy, 8, 8, C, 4)
        for a in range(0, 360, 45):
            img.set(int(mx + 0.5 + 6 * math.cos(math.radians(a))),
                    int(cy + 6 * math.sin(math.radians(a))), W)
        img.poly([(mx - 4, cy + 6), (mx + 5, cy + 6), (mx + 1, cy + 9)], W)
        img.rect(mx - 1, cy + 8, mx + 2, cy + 12, W)
    # window bars, white so that they stand over the lit glass
    img.rect(x0, (y0 + y1) // 2, x1, (y0 + y1) // 2, W)
    img.rect((x0 + x1) // 2, y0, (x0 + x1) // 2, y1, W)
    if kind == "candle":
        img.rect(mx - 2, (y0 + y1) // 2, mx + 2, (y0 + y1) // 2, W)
    img.box(x0 - 1, y0 - 1, x1 + 1, y1 + 1, C)
    # snow on the sill
    img.rect(x0 - 4, y1 + 2, x1 + 4, y1 + 3, W)
    img.hline(x0 - 3, x1 + 3, y1 + 4, C)


SLEIGH_GRIDS = grids.read("sleigh")


def sleigh(img, x, y, stride):
    """Santa's sleigh and its two reindeer flying right, the sleigh's top-left at (x, y);
    stride 1 or 2 puts the team's legs in one stride or the next, each deer opposite the
    other."""
    grids.stamp(img, SLEIGH_GRIDS["sleigh"], x, y)
    for i, name in enumerate(("wheeler", "leader")):
        dx = x + 36 + 20 * i
        grids.stamp(img, SLEIGH_GRIDS[name], dx, y + 4)
        legs = ("stretched", "gathered")[(i + stride) % 2]
        grids.stamp(img, SLEIGH_GRIDS[legs], dx, y + 15)


def scene_b(stride=1, lit=()):
    img = Img(296, 176, K)
    things.moon(img, 258, 24, 14, crescent=False)
    things.starfield(img, 2, 2, 293, 60, 55, seed=11, avoid=[(238, 4, 280, 44), (30, 2, 130, 40)], big=4)
    # ground and house
    ground = 146
    img.rect(0, ground, 295, 175, W)
    # roof
    x0, y0, x1, y1 = WALL
    # the ridge stays below the sleigh's flight, so the team stands out against the sky
    top = RIDGE
    roof = [(x0 - 10, y0), (x0 + 28, top), (x1 - 28, top), (x1 + 10, y0)]
    img.poly([(x0 - 12, y0 + 1), (x0 + 27, top - 2), (x1 - 27, top - 2), (x1 + 12, y0 + 1)], K)
    # chimney
    img.rect(206, top - 14, 222, top + 8, K)
    img.rect(207, top - 11, 221, top + 8, R)
    for yy in range(top - 8, top + 8, 4):
        img.hline(207, 221, yy, K)
    img.rect(205, top - 14, 223, top - 11, W)
    img.poly(roof, W)
    for k in range(1, 5):
        yy = top + k * (y0 - top) / 5
        t = (yy - top) / (y0 - top)
        img.hline(int(x0 + 28 - 38 * t) + 2, int(x1 - 28 + 38 * t) - 2, int(yy), C)
    img.line(x0 - 10, y0, x0 + 28, top, C)
    img.line(x1 - 28, top, x1 + 10, y0, C)
    img.hline(x0 + 28, x1 - 28, top, C)
    # icicles along the eaves
    for xx in range(x0 - 8, x1 + 9, 6):
        img.vline(xx, y0 + 1, y0 + 2 + (xx // 6) % 3, C)
    # walls: red boards, a dark batten every 16 pixels (the lit windows are drawn at two
    # heights, so nothing on the wall may change from row to row), the eaves' shadow across
    # the top and the far end in shade
    img.rect(x0, y0 + 1, x1, ground, R)
    for x in range(x0 + 8, x1, 16):
        img.vline(x, y0 + 1, ground, K)
    for y in range(y0 + 1, ground + 1):
        for x in range(x0, x1 + 1):
            if (y <= y0 + 3 or x >= x1 - 5) and (x + y) % 2 == 0:
                img.set(x, y, K)
    img.vline(x0, y0 + 1, ground, K)
    img.vline(x1, y0 + 1, ground, K)
    # door under the middle window
    dx0, dx1 = 150, 177
    img.rect(dx0 - 3, 104, dx1 + 3, ground, W)
    img.rect(dx0, 107, dx1, ground, C)
    img.rect(dx0 + 3, 110, dx0 + 11, 124, K)
    img.rect(dx0 + 16, 110, dx0 + 24, 124, K)
    img.rect(dx0 + 3, 128, dx0 + 11, ground - 3, K)
    img.rect(dx0 + 16, 128, dx0 + 24, ground - 3, K)
    img.rect(dx1 - 5, 126, dx1 - 4, 127, W)
    img.ring(dx0 + 14, 117, 7, 7, W, 3)   # snowy wreath on the door
    img.set(dx0 + 14, 110, R)
    img.set(dx0 + 9, 117, R)
    img.set(dx0 + 19, 117, R)
    img.rect(dx0 + 12, 122, dx0 + 16, 124, R)
    # door lamps
    for lx in (dx0 - 9, dx1 + 7):
        img.rect(lx, 112, lx + 3, 118, W)
        img.box(lx - 1, 111, lx + 4, 119, K)
    # windows
    for name, (col, row) in BAYS.items():
        window(img, col * 4 - BX, row - BY, KIND[name], name in lit)
    # snow banks and bushes in front
    img.rect(dx0 - 6, ground - 2, dx1 + 6, ground, W)
    for bx in (96, 120, 206, 230):
        img.ellipse(bx, ground + 1, 10, 4, C)
        img.ellipse(bx - 1, ground, 9, 2, W)
    img.poly([(dx0 - 4, ground + 1), (dx1 + 4, ground + 1), (dx1 + 24, 175), (dx0 - 24, 175)], C)
    img.poly([(dx0 - 1, ground + 1), (dx1 + 1, ground + 1), (dx1 + 19, 175), (dx0 - 19, 175)], W)
    for x in range(0, 296, 2):
        pass
    # pines at both sides
    fir(img, 96, 30, ground + 2)
    fir(img, 50, 58, ground + 2)
    fir(img, 80, 276, ground + 2)
    for xa, xb, y in ((4, 70, 160), (200, 290, 163), (20, 120, 171), (230, 290, 172)):
        drift(img, xa, xb, y, BX + BY)
    # sleigh in the sky
    sleigh(img, SLEIGH[0], SLEIGH[1], stride)
    return img


RIDGE = 35                           # the roof's top row, scene B coordinates
SLEIGH = (52, 9)                     # scene B coordinates: the sleigh's top-left
SPR5 = (15 * 4 - BX, 24 - BY, 80, 22)  # sprite 5's rectangle in scene B


def heading():
    """The star over the town, with "JOY" under it. The message lines are centred on the
    screen (x 160), which is 32 pixels into this sprite, so the star and word stand
    centred there; the rest of the sprite is sky."""
    img = Img(144, 56, K)
    cx, cy = 32, 17
    # long and short rays; the one pointing down stays clear of the word
    for a in range(0, 360, 45):
        r = 17 if a in (0, 90, 270) else 9 if a == 180 else 11
        x1 = cx + r * math.cos(math.radians(a - 90))
        y1 = cy + r * math.sin(math.radians(a - 90))
        img.line(cx, cy, x1, y1, C)
    star(img, cx, cy + 0.5, 12, R, inner=0.45)
    star(img, cx, cy + 0.5, 9, W, inner=0.45)
    img.rect(cx - 1, cy - 1, cx + 1, cy + 1, W)
    # the word in the bold pen letters, a red shadow under white
    ux, uy, pen, gap = 3, 2.4, 3, 3
    w = strokefont.word_width("JOY", ux, uy, pen, gap)
    strokefont.word(img, "JOY", cx - w // 2, 35, ux, uy, pen, W, gap, shadow=(R, 1, 1))
    things.sparkle(img, 8, 8, W, 2)
    things.sparkle(img, 57, 10, W, 2)
    things.sparkle(img, 6, 44, C, 1)
    things.sparkle(img, 59, 42, C, 1)
    # the right of the sprite stays plain sky, as scene A's is there: the heading and the
    # message under it stand centred on the screen, whatever the window round them
    return img


def black_edges(img, rows=True):
    """The closing frames fill pixels 13-306 x 12-187 only: the picture's outermost
    columns (and for scene A its first and last rows) stay black so no line is left."""
    img.rect(0, 0, 0, img.h - 1, K)
    img.rect(img.w - 1, 0, img.w - 1, img.h - 1, K)
    if rows:
        img.rect(0, 0, img.w - 1, 0, K)
        img.rect(0, img.h - 1, img.w - 1, img.h - 1, K)


def main():
    a1, a2 = scene_a(1), scene_a(2)
    for img in (a1, a2):
        black_edges(img)
    sx, sy = 41 * 4 - AX, 94 - AY
    s2, s3 = a1.crop(sx, sy, 84, 63), a2.crop(sx, sy, 84, 63)
    b = scene_b(1)
    b2 = scene_b(2)
    for img in (b, b2):
        black_edges(img, rows=False)
    s5 = b2.crop(*SPR5)
    assert_inside(diff_box(b, b2), SPR5, "sleigh strides")
    assert_inside(diff_box(a1, a2), (sx, sy, 84, 63), "snowman poses")
    assert all(s2.get(0, y) == K for y in range(63)), "snowman sprite's left column"

    lit = scene_b(1, lit=tuple(BAYS))
    black_edges(lit, rows=False)
    def bay(name):
        col, row = BAYS[name]
        return lit.crop(col * 4 - BX, row - BY, 56, 40)
    s7, s8, s9 = bay("left_low"), bay("right_low"), bay("mid_up")
    for name, (col, row) in BAYS.items():
        dark = b.crop(col * 4 - BX, row - BY, 56, 40)
        assert all(v != W or d == W for v, d in zip(bay(name).px, dark.px)), \
            f"lit window {name} whitens a pixel a flake may sit on"
    assert bay("left_up").px == s7.px and bay("right_up").px == s8.px
    sprites = [a1, s2, s3, b, s5, heading(), s7, s8, s9]
    save_set("X03C", sprites)

    if not previews():
        return
    s = framed_screen()
    s.draw(a1, 3, 11)
    s.draw(s3, 41, 94)
    preview(s, "x03_a.png")
    s.draw(heading(), 32, 18)
    preview(s, "x03_a_heading.png")
    s = framed_screen()
    s.draw(b, 3, 12)
    s.draw(s5, 15, 24)
    for spr, pos in ((s7, (23, 114)), (s8, (51, 113)), (s7, (23, 74)), (s8, (51, 74)), (s9, (37, 74))):
        s.draw(spr, *pos)
    preview(s, "x03_b_lit.png")
    s = framed_screen()
    s.draw(a1, 3, 11)
    s.box(13, 12, 164, 187)
    s.box(249, 12, 306, 187)
    s.box(13, 12, 306, 88)
    s.box(13, 157, 306, 187)
    s.draw(s3, 41, 94)
    preview(s, "x03_window.png")
    preview(s.img.crop(150, 80, 110, 85), "x03_window_zoom.png", 6)


if __name__ == "__main__":
    run(main, __doc__)
