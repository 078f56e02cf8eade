#!/usr/bin/env python3
"""Puts several frames (screen PNGs) side by side in one PNG, for looking at motion.

    montage.py OUT.png FRAME.png... [--cols N] [--crop X,Y,W,H] [--scale S] [--alt]

--alt shows the alternate palette (green, red, grey)."""

import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import load, PALETTE, _chunk  # noqa: E402

ALT = [(0, 0, 0), (0, 0xAA, 0), (0xAA, 0, 0), (0xAA, 0xAA, 0xAA)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("frames", nargs="+")
    ap.add_argument("--cols", type=int, default=4)
    ap.add_argument("--crop", default="0,0,320,200")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--alt", action="store_true")
    a = ap.parse_args()
    x0, y0, w, h = (int(v) for v in a.crop.split(","))
    pal = ALT if a.alt else PALETTE
    n = len(a.frames)
    cols = min(a.cols, n)
    rows = (n + cols - 1) // cols
    gap = 2
    tw, th = cols * (w * a.scale + gap), rows * (h * a.scale + gap)
    canvas = bytearray([0x40, 0x40, 0x80]) * (tw * th)
    for i, f in enumerate(a.frames):
        img = load(f)
        ox, oy = (i % cols) * (w * a.scale + gap), (i // cols) * (h * a.scale + gap)
        for y in range(h * a.scale):
            sy = y0 + y // a.scale
            row = img.px[sy * img.w:(sy + 1) * img.w]
            line = bytearray()
            for x in range(x0, x0 + w):
                line += bytes(pal[row[x]]) * a.scale
            p = ((oy + y) * tw + ox) * 3
            canvas[p:p + len(line)] = line
    raw = b"".join(b"\x00" + bytes(canvas[y * tw * 3:(y + 1) * tw * 3]) for y in range(th))
    with open(a.out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        _chunk(f, b"IHDR", struct.pack(">IIBBBBB", tw, th, 8, 2, 0, 0, 0))
        _chunk(f, b"IDAT", zlib.compress(raw, 6))
        _chunk(f, b"IEND", b"")


if __name__ == "__main__":
    main()
