"""Shared helpers for the picture scripts: writing a sprite folder and a small model of
the screen (sprite drawing clipped to the picture window, black boxes) for previews and
for checking that animations leave no trails."""

import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import Img, K  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# Where the sprite folders go: the build tree's art folder unless YULORA_ART_OUT or --out
# names another.
DEFAULT_OUT = os.path.join(ROOT, "build", "art")
OUT = os.environ.get("YULORA_ART_OUT") or DEFAULT_OUT
# Where the preview screens go; none are drawn unless YULORA_ART_PREVIEWS or --previews
# names a folder.
PREVIEWS = os.environ.get("YULORA_ART_PREVIEWS") or None


def pictures():
    """The rows of pictures.txt: (picture, sprite count, script), in drawing order."""
    rows = []
    with open(os.path.join(ROOT, "tools", "art", "pictures.txt")) as f:
        for line in f:
            fields = line.split("#")[0].split()
            if fields:
                rows.append((fields[0], int(fields[1]), fields[2]))
    return rows


def options(argv, description):
    """Reads --out and --previews into OUT and PREVIEWS; returns the parsed arguments."""
    global OUT, PREVIEWS
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--out", default=OUT, metavar="DIR",
                   help="root of the sprite folders (default: $YULORA_ART_OUT, else build/art)")
    p.add_argument("--previews", default=PREVIEWS, metavar="DIR",
                   help="also draw preview screens, scaled x3, into DIR "
                        "(default: $YULORA_ART_PREVIEWS, else none)")
    a = p.parse_args(argv)
    OUT = os.path.abspath(a.out)
    PREVIEWS = os.path.abspath(a.previews) if a.previews else None
    return a


def run(main, description):
    """A drawing script's entry point: its options, then its drawing."""
    options(sys.argv[1:], description)
    main()


def save_set(name, sprites):
    """Writes OUT/NAME/01.png, 02.png, ... and removes stale higher numbers."""
    folder = os.path.join(OUT, name)
    os.makedirs(folder, exist_ok=True)
    for f in glob.glob(os.path.join(folder, "*.png")):
        os.remove(f)
    for i, s in enumerate(sprites, 1):
        s.save(os.path.join(folder, f"{i:02d}.png"))
    return folder


def previews():
    """Whether preview screens are wanted: the drawing of them is skipped otherwise."""
    return PREVIEWS is not None


def preview(img, name, scale=3):
    """Saves a preview (a Screen or an Img) as PREVIEWS/NAME, scaled."""
    os.makedirs(PREVIEWS, exist_ok=True)
    getattr(img, "img", img).save_rgb_scaled(os.path.join(PREVIEWS, name), scale)


class Screen:
    """320 x 200 pixels; positions of sprites are byte columns and rows."""

    def __init__(self):
        self.img = Img(320, 200)

    def draw(self, spr, col, row, clip=True, width=0, skip_cols=0, skip_rows=0, rows=0):
        wb = spr.w // 4
        if width == 0:
            width = wb - skip_cols
        c = col
        if clip:
            if col < 3:
                skip_cols = 3 - col
                c = 3
                width -= skip_cols
            if c + width > 77:
                width = 77 - c
            if width + skip_cols > wb or skip_cols < 0 or width < 0:
                return
        nrows = rows or spr.h - skip_rows
        for y in range(nrows):
            for x in range(width * 4):
                v = spr.get(skip_cols * 4 + x, skip_rows + y)
                self.img.set(c * 4 + x, row + y, v)

    def box(self, x0, y0, x1, y1, c=K):
        self.img.rect(x0, y0, x1, y1, c)

    def save(self, path, scale=3):
        self.img.save_rgb_scaled(path, scale)


def frame_sprites():
    """The frame sprites from OUT/X01N, for previews: x01_frame.py draws them first."""
    from pix import load
    d = os.path.join(OUT, "X01N")
    return [load(os.path.join(d, f"{i:02d}.png")) for i in range(1, 5)]


def framed_screen():
    s = Screen()
    try:
        f = frame_sprites()
    except FileNotFoundError:
        return s
    s.draw(f[0], 0, 0, clip=False)
    s.draw(f[1], 77, 11, clip=False)
    s.draw(f[2], 0, 189, clip=False)
    s.draw(f[3], 0, 11, clip=False)
    return s


def diff_box(a, b):
    """The bounding box (x0, y0, x1, y1) of the pixels where a and b differ, or None."""
    xs, ys = [], []
    for y in range(a.h):
        for x in range(a.w):
            if a.px[y * a.w + x] != b.px[y * b.w + x]:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def assert_inside(box, rect, what):
    """rect = (x, y, w, h); box from diff_box."""
    if box is None:
        return
    x, y, w, h = rect
    ok = box[0] >= x and box[1] >= y and box[2] < x + w and box[3] < y + h
    assert ok, f"{what}: changes at {box} reach outside {rect}"
