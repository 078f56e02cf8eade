#!/usr/bin/env python3
"""X04C and X05N: Gifts under Tree.

X04C  1  the room: a tree with lights, three gifts, a window, the fireplace (74 x 176 at 3,12)

X05N  1, 2   the tree's lights in their two phases                      at (13, 12)
      3, 4   gift A's lid lifts, then a teddy bear looks out           at (20, 129)
      5      gift B springs open: a jack-in-the-box                    at (31, 118)
      6      gift C opens: a kitten                                     at (41, 114)
      7      the kitten waves                                           at (42, 114)
      8      gifts A and B close again                                  at (13, 117)
      9      gift C closes: the gifts stand as in the picture           at (13, 117)
      10, 11 the fire in its two flickers                                at (57, 89)

Every animation sprite is cut from a drawing of the whole room in the state it shows,
and the 3..9 cycle is checked to end exactly where it began."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, star  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, diff_box, assert_inside, Screen  # noqa: E402
from common import preview, previews, run  # noqa: E402

OX, OY = 12, 12
FLOOR = 150


def pos(col, row):
    return col * 4 - OX, row - OY


# sprite rectangles in picture coordinates: (x, y, w, h)
RECT = {
    "lights": (*pos(13, 12), 112, 104),
    "A": (*pos(20, 129), 44, 34),
    "B": (*pos(31, 118), 40, 45),
    "C": (*pos(41, 114), 52, 49),
    "C7": (*pos(42, 114), 44, 34),
    "AB": (*pos(13, 117), 112, 46),
    "ABC": (*pos(13, 117), 164, 46),
    "fire": (*pos(57, 89), 64, 74),
}

GA = (75, 134, 106, FLOOR - 1)    # gift boxes, corners inclusive
GB = (119, 130, 147, FLOOR - 1)
GC = (160, 122, 196, FLOOR - 1)


def tree(img, phase):
    cx = 96
    # a slim red-brown trunk going down behind the gifts: nothing dark stands above the
    # red gift in front to read as a hat
    img.rect(cx - 2, 117, cx + 2, 142, K)
    img.rect(cx - 1, 117, cx + 1, 142, R)
    # tiers
    tiers = [(10, 40, 16), (26, 64, 28), (44, 90, 40), (64, 116, 52)]
    for top, bot, half in tiers:
        img.poly([(cx, top - 2), (cx + half + 2, bot + 1), (cx - half - 2, bot + 1)], K)
    for top, bot, half in tiers:
        img.poly([(cx, top), (cx + half, bot), (cx - half, bot)], C)
        # branch tips along the bottom edge
        for x in range(cx - half + 2, cx + half - 1, 6):
            img.poly([(x - 3, bot - 1), (x + 3, bot - 1), (x, bot + 2)], C)
            img.set(x, bot + 3, K)
    # garland swags (white)
    for y0, half in ((34, 12), (56, 22), (80, 32), (104, 44)):
        pts = [(cx + t, y0 + 5 - 0.004 * (t * t) * (12 / half)) for t in range(-half, half + 1, 2)]
        img.polyline(pts, W)
    # ornaments (fixed) and lights (twinkle)
    balls = [(cx - 6, 40, R), (cx + 10, 60, R), (cx - 18, 72, W), (cx + 22, 92, R),
             (cx - 30, 100, R), (cx + 4, 86, W), (cx - 8, 110, W), (cx + 34, 112, R),
             (cx + 16, 106, W)]
    for bx, by, c in balls:
        img.ellipse(bx, by, 3, 3, K)
        img.ellipse(bx, by, 2, 2, c)
        img.set(bx - 1, by - 1, W if c == R else C)
    lights = [(cx + 4, 28), (cx - 4, 50), (cx + 16, 46), (cx - 14, 62), (cx + 2, 70),
              (cx + 26, 78), (cx - 24, 86), (cx - 6, 96), (cx + 14, 98), (cx - 30, 98),
              (cx + 34, 96), (cx + 28, 88), (cx - 2, 20), (cx + 6, 40), (cx - 16, 101)]
    for i, (lx, ly) in enumerate(lights):
        on = (i + phase) % 2 == 0
        img.rect(lx - 1, ly - 1, lx + 1, ly + 1, K)
        img.set(lx, ly, W if on else R)
        if on:
            img.set(lx, ly - 2, W)
            img.set(lx, ly + 2, W)
            img.set(lx - 2, ly, W)
            img.set(lx + 2, ly, W)
    # the star on top
    sy = 8
    if phase == 0:
        star(img, cx, sy, 8, K)
        star(img, cx, sy, 6.5, R)
        star(img, cx, sy, 3.5, W)
    else:
        star(img, cx, sy, 9, K)
        star(img, cx, sy, 7.5, R)
        star(img, cx, sy, 4.5, W)
        for dx, dy in ((-12, 0), (12, 0)):
            img.hline(cx + dx - 2, cx + dx + 2, sy + dy, K)


def gift_box(img, box, body, ribbon, lid_state):
    """lid_state: 'shut', 'ajar' (lid lifted and tilted), 'open' (lid off to the side)."""
    x0, y0, x1, y1 = box
    img.rect(x0 - 1, y0 + 4, x1 + 1, y1 + 1, K)
    img.rect(x0, y0 + 5, x1, y1, body)
    mx = (x0 + x1) // 2
    img.rect(mx - 2, y0 + 5, mx + 2, y1, ribbon)
    img.vline(x1 - 1, y0 + 5, y1, K if body != K else C)
    lid = (x0 - 3, y0, x1 + 3, y0 + 5)
    if lid_state == "shut":
        lx0, ly0, lx1, ly1 = lid
        img.rect(lx0 - 1, ly0 - 1, lx1 + 1, ly1, K)
        img.rect(lx0, ly0, lx1, ly1 - 1, body)
        img.rect(mx - 2, ly0, mx + 2, ly1 - 1, ribbon)
        # bow
        img.ellipse(mx - 5, ly0 - 3, 5, 3.5, K)
        img.ellipse(mx + 5, ly0 - 3, 5, 3.5, K)
        img.ellipse(mx - 5, ly0 - 3, 4, 2.5, ribbon)
        img.ellipse(mx + 5, ly0 - 3, 4, 2.5, ribbon)
        img.rect(mx - 1, ly0 - 4, mx + 1, ly0 - 1, K)
    elif lid_state == "ajar":
        # lid raised a few rows and tipped up on the right
        pts = [(x0 - 3, y0 - 3), (x1 + 3, y0 - 9), (x1 + 3, y0 - 3), (x0 - 3, y0 + 3)]
        img.poly([(x - (1 if i in (0, 3) else -1), y + (-1 if i < 2 else 1)) for i, (x, y) in enumerate(pts)], K)
        img.poly(pts, body)
        img.line(mx - 2, y0 - 5, mx - 2, y0 + 1, ribbon, 3)
        img.rect(x0 + 4, y0 + 2, x1 - 4, y0 + 4, K)   # the dark gap
        img.rect(mx - 8, y0 + 2, mx - 6, y0 + 3, W)   # eyes in the dark
        img.rect(mx + 5, y0 + 2, mx + 7, y0 + 3, W)
    else:
        img.rect(x0, y0 + 4, x1, y0 + 6, K)           # open top
        # the lid stands on its edge against the box's left side, its ribbon across it
        pts = [(x0 - 6, y1), (x0 - 1, y0 + 6), (x0 + 2, y0 + 6), (x0 - 2, y1)]
        img.poly([(x - 1 if i in (0, 1) else x + 1, y - 1 if i in (1, 2) else y + 1)
                  for i, (x, y) in enumerate(pts)], K)
        img.poly(pts, body)
        my = (y0 + 6 + y1) // 2
        img.line(x0 - 4, my + 1, x0 + 1, my - 1, ribbon, 2)


def teddy(img, cx, top):
    img.ellipse(cx - 9, top + 3, 4, 4, K)
    img.ellipse(cx + 9, top + 3, 4, 4, K)
    img.ellipse(cx - 9, top + 3, 3, 3, R)
    img.ellipse(cx + 9, top + 3, 3, 3, R)
    img.ellipse(cx, top + 10, 11, 10, K)
    img.ellipse(cx, top + 10, 10, 9, R)
    img.ellipse(cx, top + 13, 5, 4, W)
    img.rect(cx - 5, top + 6, cx - 3, top + 8, K)
    img.rect(cx + 3, top + 6, cx + 5, top + 8, K)
    img.rect(cx - 1, top + 11, cx + 1, top + 12, K)
    img.set(cx, top + 14, K)
    # paws on the rim
    img.ellipse(cx - 12, top + 19, 4, 3, K)
    img.ellipse(cx + 12, top + 19, 4, 3, K)
    img.ellipse(cx - 12, top + 19, 3, 2, R)
    img.ellipse(cx + 12, top + 19, 3, 2, R)


def jack(img, cx, top, rim):
    # spring
    for i, y in enumerate(range(top + 16, rim, 3)):
        img.line(cx - 5, y, cx + 5, y + 1.5, K if i % 2 else W, 1)
        img.line(cx - 5, y + 1, cx + 5, y + 2.5, K)
    # head with a pointed hat
    img.ellipse(cx, top + 10, 7, 7, K)
    img.ellipse(cx, top + 10, 6, 6, W)
    img.poly([(cx - 7, top + 5), (cx + 7, top + 5), (cx + 2, top - 5)], K)
    img.poly([(cx - 5, top + 4), (cx + 5, top + 4), (cx + 2, top - 3)], C)
    img.ellipse(cx + 2, top - 5, 2, 2, R)
    img.set(cx - 3, top + 9, K)
    img.set(cx + 3, top + 9, K)
    img.ellipse(cx, top + 11, 1.5, 1.5, R)
    img.hline(cx - 3, cx + 3, top + 14, R)
    # ruff
    for dx in range(-8, 9, 4):
        img.ellipse(cx + dx, top + 17, 2, 1.5, R)
    # lid of the box hinged open at the back (left)


def kitten(img, cx, top, wave):
    # ears
    img.poly([(cx - 12, top + 8), (cx - 9, top - 2), (cx - 3, top + 4)], K)
    img.poly([(cx + 12, top + 8), (cx + 9, top - 2), (cx + 3, top + 4)], K)
    img.poly([(cx - 10, top + 6), (cx - 8.5, top + 1), (cx - 5, top + 4)], R)
    img.poly([(cx + 10, top + 6), (cx + 8.5, top + 1), (cx + 5, top + 4)], R)
    img.ellipse(cx, top + 11, 12, 9, K)
    img.ellipse(cx, top + 11, 11, 8, W)
    # stripes, eyes, nose, whiskers
    img.vline(cx, top + 3, top + 5, C)
    img.vline(cx - 3, top + 4, top + 5, C)
    img.vline(cx + 3, top + 4, top + 5, C)
    img.rect(cx - 6, top + 9, cx - 4, top + 11, C)
    img.rect(cx + 4, top + 9, cx + 6, top + 11, C)
    img.vline(cx - 5, top + 9, top + 11, K)
    img.vline(cx + 5, top + 9, top + 11, K)
    img.hline(cx - 1, cx + 1, top + 13, R)
    img.set(cx, top + 14, K)
    img.set(cx - 1, top + 15, K)
    img.set(cx + 1, top + 15, K)
    img.hline(cx - 15, cx - 8, top + 13, K)
    img.hline(cx + 8, cx + 15, top + 13, K)
    img.line(cx - 15, top + 16, cx - 8, top + 14, K)
    img.line(cx + 8, top + 14, cx + 15, top + 16, K)
    # paws on the rim, one waving
    img.ellipse(cx - 10, top + 22, 4, 3, K)
    img.ellipse(cx - 10, top + 22, 3, 2, W)
    if wave:
        # a furry arm raised from the shoulder, the paw open with its pads showing
        img.poly([(cx + 8, top + 20), (cx + 13, top + 7), (cx + 19, top + 8), (cx + 14, top + 21)], K)
        img.poly([(cx + 9, top + 19), (cx + 14, top + 8), (cx + 18, top + 9), (cx + 13, top + 20)], W)
        img.ellipse(cx + 16, top + 5, 4.5, 4, K)
        img.ellipse(cx + 16, top + 5, 3.5, 3, W)
        img.rect(cx + 15, top + 5, cx + 17, top + 6, R)
        for tx in (cx + 13, cx + 16, cx + 19):
            img.set(tx, top + 2, R)
    else:
        img.ellipse(cx + 10, top + 22, 4, 3, K)
        img.ellipse(cx + 10, top + 22, 3, 2, W)


def fireplace(img, flicker):
    x0, x1 = 206, 292
    top = 62
    # wreath above the mantel
    img.ring(249, 34, 13, 13, K, 7)
    img.ring(249, 34, 12, 12, C, 5)
    for a in range(0, 360, 40):
        img.ellipse(249 + 9.5 * math.cos(math.radians(a + 20)), 34 + 9.5 * math.sin(math.radians(a + 20)), 1, 1, R)
    img.poly([(243, 46), (255, 46), (249, 50)], R)
    img.poly([(249, 48), (244, 56), (247, 56)], R)
    img.poly([(249, 48), (254, 56), (251, 56)], R)
    # chimney breast: red bricks
    img.rect(x0, top, x1, FLOOR, K)
    img.rect(x0 + 1, top + 1, x1 - 1, FLOOR, R)
    for y in range(top + 5, FLOOR, 6):
        img.hline(x0 + 1, x1 - 1, y, K)
        off = 0 if (y // 6) % 2 else 6
        for x in range(x0 + 1 + off, x1, 12):
            img.vline(x, y - 5, y - 1, K)
    # mantel shelf
    img.rect(x0 - 6, top - 6, x1 + 6, top, K)
    img.rect(x0 - 5, top - 5, x1 + 5, top - 1, W)
    img.hline(x0 - 5, x1 + 5, top - 1, C)
    # candles on the mantel
    for cx in (x0 + 4, x1 - 4):
        img.rect(cx - 2, top - 20, cx + 2, top - 6, K)
        img.rect(cx - 1, top - 19, cx + 1, top - 6, W)
        img.poly([(cx, top - 27), (cx + 2, top - 23), (cx, top - 21), (cx - 2, top - 23)], R)
    # opening
    ox0, ox1, oy0 = 222, 276, 92
    img.rect(ox0 - 3, oy0 - 3, ox1 + 3, FLOOR, W)
    img.rect(ox0, oy0, ox1, FLOOR, K)
    img.rect(ox0 - 3, oy0 - 3, ox1 + 3, oy0 - 3, K)
    img.ellipse((ox0 + ox1) / 2, oy0, (ox1 - ox0) / 2, 8, K)
    img.rect(ox0, oy0, ox1, oy0 + 1, K)
    # stockings hanging from the mantel, striped, with fur cuffs and red heels and toes
    sock = ["kkkkkkkkkk....",
            "kwwwwwwwwk....",
            "kwwwwwwwwk....",
            "kwwwwwwwwk....",
            "kkkkkkkkkk....",
            ".kbbbbbbk.....",
            ".kbbbbbbk.....",
            ".kssssssk.....",
            ".kbbbbbbk.....",
            ".kbbbbbbk.....",
            ".kssssssk.....",
            ".kbbbbbbk.....",
            ".kbbbbbbk.....",
            ".kssssssk.....",
            ".kbbbbbbbk....",
            ".kbbbbbbbbkk..",
            ".khbbbbbbbbtk.",
            ".khhbbbbbbttk.",
            ".khhhbbbbtttk.",
            "..khhbbbbtttk.",
            "...kkkkkkkkk.."]
    for sx, body, stripe, flip in ((209, W, R, False), (280, C, W, True)):
        cmap = {"b": body, "s": stripe, "h": R, "t": R}
        img.art(sock, sx, top + 1, cmap=cmap, flip=flip)
        hook = sx + (4 if not flip else 9)
        img.vline(hook, top + 1, top + 1, K)
    # the fire, rising from behind the logs that are laid over its foot
    cx = (ox0 + ox1) / 2
    base = FLOOR - 4
    flames = ([(-14, 18), (-4, 30), (6, 24), (15, 16)] if flicker == 0
              else [(-15, 14), (-6, 24), (3, 31), (14, 20)])
    for dx, h in flames:
        img.poly([(cx + dx - 6, base), (cx + dx + 6, base), (cx + dx + 2, base - h * 0.55),
                  (cx + dx + (3 if flicker else -3), base - h)], R)
    for dx, h in flames:
        img.poly([(cx + dx - 3, base), (cx + dx + 3, base), (cx + dx + 1, base - h * 0.45),
                  (cx + dx + (1 if flicker else -1), base - h * 0.6)], W)
    img.rect(ox0 + 8, FLOOR - 6, ox1 - 8, FLOOR - 2, R)
    img.line(ox0 + 10, FLOOR - 10, ox1 - 14, FLOOR - 4, K, 3)
    img.ellipse(ox1 - 9, FLOOR - 4, 3, 2.5, W)
    img.ellipse(ox0 + 9, FLOOR - 4, 3, 2.5, W)
    # embers
    for ex in range(ox0 + 6, ox1 - 5, 5):
        img.set(ex + (flicker * 2), FLOOR - 1, R)


def window(img):
    x0, y0, x1, y1 = 160, 14, 196, 70
    img.rect(x0 - 4, y0 - 4, x1 + 4, y1 + 4, K)
    img.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, C)
    img.rect(x0, y0, x1, y1, K)
    things.moon(img, x0 + 10, y0 + 10, 5)
    for (sx, sy) in ((x0 + 26, y0 + 6), (x0 + 30, y0 + 22), (x0 + 6, y0 + 28), (x0 + 20, y0 + 40),
                     (x0 + 8, y0 + 48), (x0 + 28, y0 + 50), (x0 + 16, y0 + 18), (x0 + 33, y0 + 36)):
        img.set(sx, sy, W)
    img.poly([(x0, y1 - 8), (x0 + 14, y1 - 12), (x1, y1 - 6), (x1, y1), (x0, y1)], W)
    img.rect((x0 + x1) // 2 - 1, y0, (x0 + x1) // 2, y1, C)
    img.rect(x0, (y0 + y1) // 2, x1, (y0 + y1) // 2 + 1, C)
    img.rect(x0 - 6, y1 + 4, x1 + 6, y1 + 7, K)
    img.rect(x0 - 5, y1 + 4, x1 + 5, y1 + 6, W)
    # curtains
    img.poly([(x0 - 10, y0 - 6), (x0 - 1, y0 - 6), (x0 - 4, y1 + 2), (x0 - 11, y1 + 2)], K)
    img.poly([(x0 - 9, y0 - 5), (x0 - 2, y0 - 5), (x0 - 5, y1 + 1), (x0 - 10, y1 + 1)], R)
    img.poly([(x1 + 10, y0 - 6), (x1 + 1, y0 - 6), (x1 + 4, y1 + 2), (x1 + 11, y1 + 2)], K)
    img.poly([(x1 + 9, y0 - 5), (x1 + 2, y0 - 5), (x1 + 5, y1 + 1), (x1 + 10, y1 + 1)], R)
    img.rect(x0 - 12, y0 - 8, x1 + 12, y0 - 6, K)


def room(lights=0, fire=0, a="shut", b="shut", c="shut", cat_wave=False):
    img = Img(296, 176, W)
    # wall: paper with a small sprig in a half-drop repeat above a cyan dado rail, panelling
    # below it; skirting; floor boards
    for y in range(4, 98, 12):
        for x in range(8 if (y // 12) % 2 else 0, 296, 16):
            for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                img.set(x + dx, y + dy, C)
            img.set(x, y, R if (x // 16 + y // 12) % 2 else W)
    img.hline(0, 295, 100, C)
    img.hline(0, 295, 102, C)
    for x in range(6, 296, 28):
        img.box(x, 107, x + 21, FLOOR - 4, C)
        img.vline(x + 21, 108, FLOOR - 4, C)
        img.hline(x + 1, x + 21, FLOOR - 4, C)
    img.rect(0, FLOOR, 295, FLOOR + 4, K)
    img.rect(0, FLOOR + 1, 295, FLOOR + 3, C)
    img.rect(0, FLOOR + 5, 295, 170, W)
    for y in (FLOOR + 10, FLOOR + 17):
        img.hline(0, 295, y, C)
    for i, x in enumerate(range(-10, 296, 26)):
        img.vline(x + (13 if i % 2 else 0), FLOOR + 5, FLOOR + 9, C)
        img.vline(x + (0 if i % 2 else 13), FLOOR + 11, FLOOR + 16, C)
    img.rect(0, 171, 295, 175, W)
    # rug under the tree
    img.ellipse(120, FLOOR + 9, 86, 8, K)
    img.ellipse(120, FLOOR + 9, 85, 7, R)
    img.ring(120, FLOOR + 9, 80, 5, W, 1)
    window(img)
    fireplace(img, fire)
    tree(img, lights)
    # gifts
    gift_box(img, GA, R, W, "open" if a == "teddy" else a)
    if a == "teddy":
        teddy(img, (GA[0] + GA[2]) // 2, GA[1] - 16)
    gift_box(img, GB, C, R, "open" if b == "jack" else b)
    if b == "jack":
        jack(img, (GB[0] + GB[2]) // 2 + 2, GB[1] - 15, GB[1] + 5)
    gift_box(img, GC, W, R, "open" if c in ("kitten", "wave") else c)
    if c in ("kitten", "wave"):
        kitten(img, (GC[0] + GC[2]) // 2, GC[1] - 14, c == "wave")
    # a small gift in front, never moving
    things.gift(img, 16, 136, 40, FLOOR - 1, C, R)
    things.gift(img, 24, 142, 34, FLOOR - 1, R, W, bow=False)
    return img


def crop(img, key):
    return img.crop(*RECT[key])


def main():
    base = room()
    states = {
        3: room(a="ajar"),
        4: room(a="teddy"),
        5: room(a="teddy", b="jack"),
        6: room(a="teddy", b="jack", c="kitten"),
        7: room(a="teddy", b="jack", c="wave"),
        8: room(c="wave"),
        9: base,
    }
    keys = {3: "A", 4: "A", 5: "B", 6: "C", 7: "C7", 8: "AB", 9: "ABC"}
    prev = base
    for k in range(3, 10):
        assert_inside(diff_box(prev, states[k]), RECT[keys[k]], f"sprite {k}")
        prev = states[k]
    l1 = room(lights=1)
    assert_inside(diff_box(base, l1), RECT["lights"], "lights")
    f1 = room(fire=1)
    assert_inside(diff_box(base, f1), RECT["fire"], "fire")
    # the three cycles must not overlap each other
    sprites = [crop(base, "lights"), crop(l1, "lights")]
    sprites += [crop(states[k], keys[k]) for k in range(3, 10)]
    sprites += [crop(base, "fire"), crop(f1, "fire")]
    save_set("X04C", [base])
    save_set("X05N", sprites)

    # play the cycle on a model screen and check it comes back to the picture
    s = Screen()
    s.draw(base, 3, 12)
    start = s.img.copy()
    at = {1: (13, 12), 2: (13, 12), 3: (20, 129), 4: (20, 129), 5: (31, 118), 6: (41, 114),
          7: (42, 114), 8: (13, 117), 9: (13, 117), 10: (57, 89), 11: (57, 89)}
    for k in range(3, 10):
        s.draw(sprites[k - 1], *at[k])
    assert s.img.px == start.px, "the 3..9 cycle does not come back to the picture"
    if not previews():
        return
    f = framed_screen()
    f.draw(base, 3, 12)
    preview(f, "x04_room.png")
    for k in (2, 4, 5, 6, 7, 11):
        f.draw(sprites[k - 1], *at[k])
    preview(f, "x04_anim.png")


if __name__ == "__main__":
    run(main, __doc__)
