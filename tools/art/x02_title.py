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
from pix import Img, K, C, R, W, text  # noqa: E402
import strokefont  # noqa: E402
import things  # noqa: E402
import grids  # noqa: E402
from common import save_set, framed_screen, run, preview, previews  # noqa: E402

OX, OY = 12, 11
BOX = (169 - OX, 101 - OY, 270 - OX, 182 - OY)  # kept empty for the entry screen


GRIDS = grids.read("title")


def keycap(img, x, y, ch):
    """A keyboard key, 24 x 22, with its letter on the face."""
    grids.stamp(img, GRIDS["keycap"], x, y)
    grids.stamp(img, GRIDS["glyph " + ch], x + 6, y + 3)


def title():
    img = Img(296, 178, K)
    # sky with a few stars (kept out of the entry box and the menu)
    things.starfield(img, 2, 48, 293, 176, 40, seed=3,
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
    # bells with a bow and holly, upper right, and a candle beside the entry box
    for x, y, name, flip in ((210, 55, "bell", False), (242, 55, "bell", False),
                             (224, 36, "bow", False), (202, 40, "holly", False),
                             (256, 40, "holly", True)):
        grids.stamp(img, GRIDS[name], x, y, flip=flip)
    grids.stamp(img, GRIDS["candle"], 264, 108)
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
