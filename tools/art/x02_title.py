#!/usr/bin/env python3
"""X02C: the title picture, 74 x 178 at (3, 11). It is the menu: three key caps with
what each key does. The lower right (screen 169-270 x 101-182), where the message
entry later prints its instructions, holds nothing but night sky.

 1  the title picture
 2  a small star (never drawn by the show)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K, C, R, W, text, text_width  # noqa: E402
import strokefont  # noqa: E402
import things  # noqa: E402
from common import save_set, framed_screen, run, preview, previews  # noqa: E402

OX, OY = 12, 11
BOX = (169 - OX, 101 - OY, 270 - OX, 182 - OY)  # kept empty for the entry screen


def keycap(img, x, y, ch):
    """A keyboard key, 24 x 22, with its letter."""
    img.rect(x, y, x + 23, y + 21, K)
    img.rect(x + 1, y + 1, x + 22, y + 20, C)        # sides
    img.rect(x + 1, y + 1, x + 20, y + 17, W)        # top face
    img.box(x, y, x + 23, y + 21, W)
    img.hline(x + 1, x + 22, y + 21, C)
    text(img, ch, x + 6, y + 2, K, scale=2)


def bell(img, cx, top, h, swing=0):
    """A bell h rows tall hanging from (cx, top)."""
    w = h * 0.8
    pts = []
    for i in range(0, 21):
        t = i / 20
        y = top + t * h
        half = w * (0.22 + 0.12 * t + 0.66 * t ** 3) / 2
        pts.append((cx + half + swing * t, y))
    left = [(2 * cx - x + 2 * swing * ((y - top) / h), y) for x, y in pts]
    outline = pts + list(reversed(left))
    img.poly([(x + (1 if x > cx else -1), y) for x, y in outline] + [], K)
    img.poly(outline, W)
    # rounded crown
    img.ellipse(cx, top + 1, w * 0.13, 3, W)
    # shading down the right side
    img.poly([(cx + w * 0.1, top + 3), (cx + w * 0.18, top + 3), (cx + w * 0.44 + swing, top + h - 2),
              (cx + w * 0.3 + swing, top + h - 2)], C)
    img.rect(int(cx - w / 2 + swing) + 1, top + h - 1, int(cx + w / 2 + swing) - 1, top + h, C)
    img.ellipse(cx + swing * 1.3, top + h + 2, 3, 3, R)   # clapper


def holly(img, cx, cy, flip=False):
    leaf = ["....cc......", "..cccccc....", ".ccccccccc..", "cccccccccccc",
            "..cccccccccc", "....ccccc...", "......cc...."]
    img.art(leaf, cx - 12 if not flip else cx, cy - 3, flip=flip)


def title():
    img = Img(296, 178, K)
    # sky with a few stars (kept out of the entry box and the menu)
    things.starfield(img, 2, 40, 293, 176, 40, seed=3,
                     avoid=[(0, 44, 156, 177), (BOX[0] - 2, BOX[1] - 2, BOX[2] + 2, BOX[3] + 2),
                            (160, 40, 295, 95)], big=3)
    # title words
    ux, uy, pen, gap = 3.5, 3.2, 4, 2
    word = "HAPPY HOLIDAYS"
    w = strokefont.word_width(word, ux, uy, pen, gap)
    strokefont.word(img, word, (296 - w) // 2, 7, ux, uy, pen, W, gap, shadow=(R, 2, 2))
    # garland of lights under the title
    gy = 38
    pts = [(x, gy + 3 * math.sin(x / 296 * 6 * math.pi) ** 2) for x in range(0, 296, 2)]
    img.polyline(pts, C)
    for i, x in enumerate(range(6, 296, 12)):
        y = gy + 3 * math.sin(x / 296 * 6 * math.pi) ** 2
        c = (R, W, C)[i % 3]
        img.rect(x - 1, int(y) + 1, x + 1, int(y) + 2, K)
        img.rect(x - 1, int(y) + 2, x + 1, int(y) + 5, c)
        img.set(x, int(y) + 1, W)
    # the menu
    entries = [("1", ["TYPE A MESSAGE", "AND SEE THE SHOW"], 56),
               ("2", ["GREETING DISK", "OR GREETING CARD"], 98),
               ("E", ["EXIT"], 140)]
    for key, lines, y in entries:
        keycap(img, 10, y, key)
        for i, line in enumerate(lines):
            text(img, line, 44, y + 2 + i * 11, W if i == 0 else C)
    text(img, "PRESS A KEY", 44, 168, W, shadow=(R, 1, 1))
    # bells with a bow, upper right
    bx = 224
    img.line(bx - 16, 48, bx, 50, R, 2)
    img.line(bx + 16, 48, bx, 50, R, 2)
    things.bell(img, bx - 17, 50, 26, 13, W, K, C, swing=-3)
    things.bell(img, bx + 17, 50, 26, 13, W, K, C, swing=3)
    # bow
    img.poly([(bx, 49), (bx - 12, 42), (bx - 13, 54)], R)
    img.poly([(bx, 49), (bx + 12, 42), (bx + 13, 54)], R)
    img.poly([(bx - 1, 50), (bx - 6, 64), (bx - 3, 66), (bx, 52)], R)
    img.poly([(bx + 1, 50), (bx + 6, 64), (bx + 3, 66), (bx, 52)], R)
    img.rect(bx - 2, 47, bx + 2, 51, R)
    img.hline(bx - 1, bx + 1, 48, W)
    holly(img, bx - 30, 47)
    holly(img, bx + 31, 47, flip=True)
    for px, py in ((bx - 20, 46), (bx - 17, 48), (bx + 20, 46), (bx + 17, 48)):
        img.ellipse(px, py, 1.6, 1.6, R)
    # a candle at the right of the entry box
    cx, base = 278, 168
    img.rect(cx - 5, base - 40, cx + 5, base, W)
    img.rect(cx + 2, base - 40, cx + 5, base, C)
    img.rect(cx - 10, base + 1, cx + 10, base + 3, R)
    img.poly([(cx, base - 55), (cx + 4, base - 47), (cx, base - 42), (cx - 4, base - 47)], R)
    img.poly([(cx, base - 51), (cx + 2, base - 47), (cx, base - 44), (cx - 2, base - 47)], W)
    img.vline(cx, base - 43, base - 41, K)
    img.poly([(cx - 5, base - 40), (cx - 2, base - 40), (cx - 3, base - 33)], W)
    holly(img, cx - 2, base, flip=False)
    holly(img, cx + 3, base, flip=True)
    img.ellipse(cx, base - 2, 2, 2, R)
    assert all(img.get(x, y) == K for x in range(BOX[0], BOX[2] + 1)
               for y in range(BOX[1], BOX[3] + 1)), "entry box must stay plain"
    return img


def little_star():
    img = Img(8, 8, K)
    things.sparkle(img, 3, 3, W, 3)
    img.set(3, 3, R)
    return img


def main():
    t = title()
    # the greeting menus clear x 12-306, rows 11-186 only: the picture's last column and
    # last two rows stay black, so nothing of it is left beside their text
    t.rect(t.w - 1, 0, t.w - 1, t.h - 1, K)
    t.rect(0, t.h - 2, t.w - 1, t.h - 1, K)
    save_set("X02C", [t, little_star()])
    if not previews():
        return
    s = framed_screen()
    s.draw(t, 3, 11)
    preview(s, "x02_title.png")
    s.box(169, 101, 270, 182)
    preview(s, "x02_entry.png")


if __name__ == "__main__":
    run(main, __doc__)
